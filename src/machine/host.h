// What a backend gives the emulated PC: a clock, frame pacing, delivery of keys, and
// presentation of the screen. The Pc calls these from its time services; a backend never
// calls into program logic.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <string>

namespace qv {

class Pc;

// The VGA's vertical retrace in its 400-line text and graphics modes: a 25.175 MHz dot
// clock over 800 dots a line and 449 lines a frame, about 70.086 frames a second. The one
// frame period of every backend, host and test clock; the character blink turns every 16
// frames of it (about 228 ms) and the cursor every 8.
inline constexpr double kFrameMs = 800.0 * 449.0 / 25175.0;

// The frame a moment falls in, counted from the start of the run. A moment a virtual clock
// set to the start of a frame (n * kFrameMs) falls in that frame, not the one before.
inline uint64_t frameAtMs(double ms) {
    return static_cast<uint64_t>(std::floor(ms / kFrameMs + 1e-9));
}

// Where the frame after the one a moment falls in begins: the next vertical retrace.
inline double nextFrameMs(double ms) {
    return static_cast<double>(frameAtMs(ms) + 1) * kFrameMs;
}

// Watches a viewing frame by frame without changing it: the animated export. A virtual
// clock tells it of every frame boundary it passes, and the viewers tell it how far they
// have come, so that it knows when the file has been shown whole.
class ViewObserver {
  public:
    virtual ~ViewObserver() = default;
    // The clock has reached the start of frame: the screen as it is now is what that frame
    // shows. Called from within the clock, so it must not let time pass itself.
    virtual void frameStarts(Pc& pc, uint64_t frame) = 0;
    // The file is shown whole and the viewer now waits for the user.
    virtual void shownWhole(Pc& pc) = 0;
    // A RIPscrip scene is finished and would wait for a key before the next. True when the
    // observer held it itself and the drawing goes on without a key.
    virtual bool sceneShown(Pc& pc) = 0;
    // An animation has played through once and is about to start again.
    virtual void playEnded(Pc& pc) = 0;
};

class Host {
  public:
    virtual ~Host() = default;
    // Milliseconds since the start of the run on this backend's clock (real or virtual).
    virtual double nowMs() const = 0;
    // Lets ms milliseconds pass. Keys that arrive meanwhile go to pc.keyboard().
    virtual void pause(Pc& pc, double ms) = 0;
    // Returns at the start of the next vertical retrace (about 70 frames a second).
    virtual void waitRetrace(Pc& pc) = 0;
    // The program has nothing to do until a key arrives: wait a little (at most one frame),
    // delivering keys and keeping the picture up to date, without spinning a core.
    virtual void idle(Pc& pc) = 0;
    // Runs an interactive child program on the terminal or in a terminal window. The
    // window backend hides its window meanwhile. Returns the child's exit status, or -1
    // when it could not be started.
    virtual int runChild(Pc& pc, const std::string& commandLine) = 0;

    // The file a viewer shows now, empty when none: the window puts it in its title.
    virtual void showingFile(const std::string& path) {}
    // The picture shown is reduced to 1:scale to fit the screen: the title says so too.
    virtual void showingScale(int scale) {}
    // What the title adds about the file shown ("width guessed: 160"), empty for nothing.
    virtual void showingNote(const std::string& note) {}
    // A file dropped on the window (or by a key script's drop:). The window backend sends
    // it through its own event queue, as a real drop comes.
    virtual void scriptedDrop(Pc& pc, const std::string& path) { dropFile(path); }
    void dropFile(const std::string& path) { drops_.push_back(path); }
    // The oldest dropped file not taken yet; false when there is none. The browser opens
    // it as if it had been picked in the list.
    bool takeDroppedFile(std::string* path) {
        if (drops_.empty()) return false;
        *path = drops_.front();
        drops_.pop_front();
        return true;
    }

    // The observer of the viewing (null for none); only a virtual clock reports frames to it.
    void observeView(ViewObserver* observer) { observer_ = observer; }
    ViewObserver* viewObserver() const { return observer_; }
    // What the viewers report; nothing happens without an observer.
    void viewShownWhole(Pc& pc) {
        if (observer_ != nullptr) observer_->shownWhole(pc);
    }
    bool viewSceneHeld(Pc& pc) { return observer_ != nullptr && observer_->sceneShown(pc); }
    void viewPlayEnded(Pc& pc) {
        if (observer_ != nullptr) observer_->playEnded(pc);
    }

  private:
    std::deque<std::string> drops_;
    ViewObserver* observer_ = nullptr;
};

}  // namespace qv
