// The one real-time loop of the backends that show the machine to a user (the window, a
// terminal): the real clock, pauses and frame waits that hand the backend's events over as
// they come, the key script played as the clock passes its times, and a picture presented at
// a frame boundary only when something on screen changed. Keys go through a KeyFeed, so that
// viewers looking at the keys held once a frame see every tap.
// A backend derives from it and gives only what is its own: taking its events, showing a
// picture, a title, and leaving its screen to a child program.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/key_feed.h"
#include "backends/script_player.h"
#include "machine/host.h"
#include "machine/renderer.h"

namespace qv {

class RealClockHost : public Host {
  public:
    RealClockHost();
    bool loadScript(const std::string& script, std::string* error) {
        return player_.load(script, error);
    }

    double nowMs() const override;
    void pause(Pc& pc, double ms) override;
    void waitRetrace(Pc& pc) override;
    void idle(Pc& pc) override;
    // A child gets the terminal the program was started from; without one, a terminal
    // window. The backend leaves its screen to the child meanwhile.
    int runChild(Pc& pc, const std::string& commandLine) override;
    void showingFile(const std::string& path) override;
    void showingScale(int scale) override;

  protected:
    // Handles every event of the backend that is waiting; when none is, waits at most waitMs
    // for one (0: does not wait) and handles it and those right behind it.
    virtual void handleEvents(Pc& pc, int waitMs) = 0;
    // Shows a picture of the screen.
    virtual void present(const RgbImage& picture) = 0;
    // Shows the screen as it is in the given frame: by default its picture through present();
    // a backend that shows text its own way takes the video state instead.
    virtual void presentScreen(const Video& video, uint64_t frame);
    virtual void setTitle(const std::string& title) = 0;
    // Around a child program: give the screen up to it, then take it back.
    virtual void leaveScreen() = 0;
    virtual void returnToScreen() = 0;

    // What the backend's events do with the machine, for handleEvents.
    // A key the user pressed or released (a set-1 scan code, E0h-prefixed when extended).
    void keyEvent(Pc& pc, uint8_t code, bool extended, bool down);
    // Steps of a mouse wheel, positive away from the user: each a tap of Up or Down.
    void wheelSteps(int steps);
    // The backend's picture was lost (exposed, resized): present again at the next frame.
    void repaint() { lastChanges_ = ~0ull; }
    // Counts the run from now (once the backend is ready to show it).
    void restartClock() { start_ = std::chrono::steady_clock::now(); }

  private:
    // Hands over events until the deadline (real ms), presenting at each frame boundary.
    void runUntil(Pc& pc, double deadlineMs, bool stopOnKey);
    void presentIfDue(Pc& pc);
    void updateTitle();

    std::chrono::steady_clock::time_point start_;
    ScriptPlayer player_;
    KeyFeed feed_;
    RgbImage image_;
    uint64_t lastFrame_ = ~0ull;
    uint64_t lastChanges_ = ~0ull;
    uint64_t lastBlinkPhase_ = ~0ull;
    std::vector<uint8_t> lastText_;
    std::string shownName_;
    int shownScale_ = 1;
};

}  // namespace qv
