/*
 * Opens a RIPscrip file, switches the emulated screen to 640x350 EGA graphics through the drawing
 * library, and runs the RIP interpreter over the file's bytes with the caller's pacing and line
 * delay. The callback sees the finished picture before closegraph leaves graphics; the picture
 * export runs with pacing that never waits or stops and renders the screen inside that callback.
 */
#include "screen/rip_drawing.h"

#include "bgi/bgi.h"
#include "dos/files.h"
#include "formats/rip/rip_icons.h"

namespace qv {

namespace {

class FileInput : public RipInput {
  public:
    explicit FileInput(File& file) : file_(file) {}
    int next() override { return file_.getByte(); }

  private:
    File& file_;
};

// The export's pacing: no time passes and nothing stops the drawing.
class NoPacing : public RipPacing {
  public:
    void pauseMs(double) override {}
    bool escapePressed() override { return false; }
};

}  // namespace

int drawRip(ViewingContext& p, const std::string& path, RipPacing& pacing, uint8_t lineDelay,
            const std::function<void(uint8_t stop)>& finished) {
    File file;
    if (!file.open(path, File::Mode::Read)) return kViewOpenFailed;
    Bgi bgi(p.pc.video());
    int driver = bgi::EGA, mode = bgi::EGAHI;
    bgi.initgraph(&driver, &mode, "");
    if (bgi.graphresult() != bgi::grOk) return kViewEgaFailed;

    FileInput input(file);
    RipInterpreter interpreter(bgi, input, pacing, p.ripColor, lineDelay);
    // Icons are looked up beside the file: the path up to and including its last '/', or an empty
    // prefix when there is none, since npos + 1 is 0.
    interpreter.setIconDirectories(
        ripIconDirectories(path.substr(0, path.find_last_of('/') + 1), p.ripIconDirectory));
    finished(interpreter.run());
    bgi.closegraph();
    return kViewOk;
}

int drawRipPicture(ViewingContext& p, const std::string& path, RgbImage* out) {
    NoPacing pacing;
    return drawRip(p, path, pacing, 0, [&p, out](uint8_t) { renderScreen(p.pc.video(), 0, out); });
}

}  // namespace qv
