// The window backend: an SDL2 window on the real clock. Frames are paced at 70 a second;
// the picture is scaled to the window with the 4:3 shape of a VGA monitor; Alt+Enter
// switches to full screen. Waiting for keys sleeps in the event queue instead of spinning.
// Keys go through a KeyFeed: a key released before the program looked at it is released only
// after that look, in a later frame, so viewers that look at the keys held once a frame see
// every tap; a step of the mouse wheel is such a tap of Up or Down. Dropped files go to the
// browser; the title names the file shown.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "backends/key_feed.h"
#include "backends/script_player.h"
#include "backends/sdl/sdl_api.h"
#include "machine/host.h"
#include "machine/renderer.h"

namespace qv {

class SdlHost : public Host {
  public:
    SdlHost();
    ~SdlHost() override;
    bool loadScript(const std::string& script, std::string* error) {
        return player_.load(script, error);
    }
    // scale 0 fits the picture to the window with a 4:3 shape; n shows each pixel as n x n.
    bool open(int scale, std::string* error);

    double nowMs() const override;
    void pause(Pc& pc, double ms) override;
    void waitRetrace(Pc& pc) override;
    void idle(Pc& pc) override;
    int runChild(Pc& pc, const std::string& commandLine) override;
    void showingFile(const std::string& path) override;
    void showingScale(int scale) override;
    void scriptedDrop(Pc& pc, const std::string& path) override;

  private:
    void updateTitle();
    std::string shownName_;
    int shownScale_ = 1;
    // Handles window events until the deadline (real ms), presenting each frame boundary.
    void runUntil(Pc& pc, double deadlineMs, bool stopOnKey);
    void handleEvent(Pc& pc, const SDL_Event& e);
    void handleKey(Pc& pc, SDL_Scancode key, bool down);
    void handleWheel(const SDL_MouseWheelEvent& wheel);
    void presentIfDue(Pc& pc);
    void present(Pc& pc);
    SDL_Rect placement();
    static uint64_t frameAt(double ms) { return frameAtMs(ms); }

    std::chrono::steady_clock::time_point start_;
    const SdlApi* sdl_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    RgbImage image_;
    ScriptPlayer player_;
    uint64_t lastFrame_ = ~0ull;
    uint64_t lastChanges_ = ~0ull;
    uint64_t lastBlinkPhase_ = ~0ull;
    std::vector<uint8_t> lastText_;
    bool altDown_ = false;
    int scale_ = 0;

    KeyFeed feed_;
};

}  // namespace qv
