#include "view/picture/picture_viewer.h"

#include <algorithm>
#include <string>

#include "dos/files.h"
#include "screen/message_box.h"
#include "screen/toolkit.h"
#include "view/picture/picture_screen.h"

namespace qv {

namespace {

// The screen as a decoder's sink: rows go to the picture's mode, the keyboard answers
// between rows and during an animation's pauses.
class ScreenSink : public PictureSink {
  public:
    explicit ScreenSink(ViewingContext& p) : p_(p), screen_(p) {}

    bool stopped() const { return stopped_; }
    bool coloursReduced() const { return coloursReduced_; }

    bool takesTrueColour(int width, int height) override {
        coloursReduced_ = !screen_.showsTrueColour(width, height);
        return !coloursReduced_;
    }
    int open(int width, int height, PixelType type) override {
        const int result = screen_.open(width, height, type);
        if (result == kViewOutOfMemory) tooLarge_ = pictureTooLargeReason(width, height);
        return result;
    }
    // Why the picture was refused for its size; empty when it was not.
    const std::string& tooLarge() const { return tooLarge_; }
    void setPalette(const uint8_t* rgb, int count) override { screen_.setPalette(rgb, count); }
    void putRow(const uint8_t* pixels, int count, int x, int y) override {
        screen_.putRow(pixels, count, x, y);
    }
    void finish() override { screen_.finish(); }

    // Any key waiting is taken; Esc (or any key, for an animation's frames) ends the view.
    bool stopRequested(bool anyKey) override {
        if (!keyWaiting(p_)) return false;
        const int key = waitKey(p_);
        stopped_ = anyKey ? key != 0 : key == kKeyEsc;
        return stopped_;
    }

    // Lets the pause pass; a key meanwhile is taken and ends the animation. Pauses of 0 and
    // 1 hundredths are read as 10, as browsers do.
    bool pauseStops(int hundredths) override {
        const double ms = (hundredths <= 1 ? 10 : hundredths) * 10.0;
        const double end = p_.pc.nowMs() + ms;
        for (double now = p_.pc.nowMs(); now < end; now = p_.pc.nowMs()) {
            if (keyWaiting(p_)) break;
            p_.pc.pauseMs(std::min(end - now, 10.0));
        }
        return takeKey();
    }

    // The host delivers keys while it idles once between plays.
    bool replayStops() override {
        p_.pc.host().viewPlayEnded(p_.pc);
        p_.pc.idle();
        return takeKey();
    }

  private:
    bool takeKey() {
        if (!keyWaiting(p_)) return false;
        waitKey(p_);
        stopped_ = true;
        return true;
    }

    ViewingContext& p_;
    PictureScreen screen_;
    bool stopped_ = false;
    bool coloursReduced_ = false;  // a true-colour picture shown through a palette
    std::string tooLarge_;
};

}  // namespace

const char* const kColoursReducedNote =
    "Colours reduced: no true-colour mode of the picture's size";

Result viewPicture(ViewingContext& p, const std::string& path, const FileFormat& format) {
    ByteStream in;
    if (!in.open(path)) return kViewOpenFailed;
    ScreenSink sink(p);
    Result result = format.decodePicture(in, sink);
    in.close();
    if (!sink.tooLarge().empty()) {
        showCenteredNotice(p, "Cannot show " + splitPath(path).name + splitPath(path).extension +
                                  ": " + sink.tooLarge());
        return kViewOk;
    }
    if (result == kViewOk && sink.coloursReduced()) result.reason = kColoursReducedNote;
    if (result != kViewOk || sink.stopped()) return result;
    p.pc.host().viewShownWhole(p.pc);
    flushKeys(p);
    waitAnyKey(p);
    return result;
}

}  // namespace qv
