/*
 * Shows a RIP file. It opens the file, switches the BGI to EGA high mode and feeds the file's
 * bytes through FileInput to a RipInterpreter. After the run it waits for a key unless the stop
 * was Escape, then closes graphics.
 */
#include "rip/rip_viewer.h"

#include "frame/toolkit.h"
#include "platform/bgi/bgi.h"
#include "platform/files.h"
#include "rip/rip_interpreter.h"

namespace qv {

namespace {

class FileInput : public RipInput {
  public:
    explicit FileInput(File& file) : file_(file) {}
    int next() override { return file_.getByte(); }

  private:
    File& file_;
};

}  // namespace

int viewRip(Program& p, const std::string& fileName) {
    File file;
    // Nothing has touched the screen yet when this returns.
    if (!file.open(p.currentDirectory + fileName, File::Mode::Read)) return kViewOpenFailed;
    // The line delay imitates a modem line: three characters' time per pass.
    uint8_t lineDelay = static_cast<uint8_t>(p.charDelay * 3);

    Bgi bgi(p.pc.video());
    int driver = bgi::EGA, mode = bgi::EGAHI;
    bgi.initgraph(&driver, &mode, "");
    if (bgi.graphresult() != bgi::grOk) return kViewEgaFailed;

    FileInput input(file);
    RipInterpreter interpreter(p, bgi, input, lineDelay);
    uint8_t stop = interpreter.run();
    if (stop != kStopEscape) {
        // Keys pressed while drawing are dropped, so only a key pressed after the end closes the
        // view.
        flushKeys(p);
        waitAnyKey(p);
    }
    bgi.closegraph();
    return kViewOk;
}

}  // namespace qv
