// The window backend: an SDL2 window on the real-time loop of RealClockHost. The picture is
// scaled to the window with the 4:3 shape of a VGA monitor; Alt+Enter switches to full
// screen. Waiting for keys sleeps in the event queue instead of spinning. A step of the mouse
// wheel is a tap of Up or Down. Dropped files go to the browser; the title names the file
// shown; the window is hidden while a child program runs.
#pragma once

#include <string>

#include "backends/real_clock_host.h"
#include "backends/sdl/sdl_api.h"

namespace qv {

class SdlHost : public RealClockHost {
  public:
    ~SdlHost() override;
    // scale 0 fits the picture to the window with a 4:3 shape; n shows each pixel as n x n.
    bool open(int scale, std::string* error);
    void scriptedDrop(Pc& pc, const std::string& path) override;

  protected:
    void handleEvents(Pc& pc, int waitMs) override;
    void present(const RgbImage& picture) override;
    void setTitle(const std::string& title) override;
    void leaveScreen() override;
    void returnToScreen() override;

  private:
    void handleEvent(Pc& pc, const SDL_Event& e);
    void handleKey(Pc& pc, SDL_Scancode key, bool down);
    SDL_Rect placement(const RgbImage& picture);

    const SdlApi* sdl_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    bool altDown_ = false;
    int scale_ = 0;
};

}  // namespace qv
