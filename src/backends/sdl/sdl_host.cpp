/*
 * Drives an SDL2 window for RealClockHost. open loads SDL, initialises it, checks that the driver
 * shows a real display, then creates the window and a renderer. Event handling turns SDL events
 * into machine keys, wheel taps, repaints and file drops. present uploads the picture to a
 * streaming texture and places it. That placement uses the fixed scale when there is one,
 * otherwise a centred 4:3 box. All SDL calls go through the function table that open obtains, so
 * nothing but the destructor may run before open has loaded it.
 */
#include "backends/sdl/sdl_host.h"

#include <cstdlib>

#include "backends/sdl/sdl_keys.h"
#include "machine/pc.h"

namespace qv {

// Frees only what open managed to create, in reverse order of creation, and calls Quit whenever
// the library was loaded.
SdlHost::~SdlHost() {
    if (!sdl_) return;
    if (texture_) sdl_->DestroyTexture(texture_);
    if (renderer_) sdl_->DestroyRenderer(renderer_);
    if (window_) sdl_->DestroyWindow(window_);
    sdl_->Quit();
}

namespace {

// Without a display SDL falls back to drivers that draw nowhere (offscreen, dummy): a window
// nobody sees, waiting for keys nobody can press. Only a screen a user looks at is taken, or
// the driver the user named in SDL_VIDEODRIVER.
bool isRealDisplay(const char* driver) {
    // No driver name at all counts as no display.
    if (!driver) return false;
    const std::string name = driver;
    if (name == "x11" || name == "wayland" || name == "kmsdrm") return true;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    return chosen && name == chosen;
}

}  // namespace

bool SdlHost::open(int scale, std::string* error) {
    scale_ = scale;
    sdl_ = loadSdl(error);
    if (!sdl_) return false;
    // The host's signals end the program through its own cleanup, not as a quit event.
    sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl_->Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = sdl_->GetError();
        return false;
    }
    // The driver is known only after Init, so the check has to come after it.
    if (!isRealDisplay(sdl_->GetCurrentVideoDriver())) {
        *error = "no display";
        return false;
    }
    // 960x720 is a 4:3 starting size. With a fixed scale, the first picture resizes the window
    // anyway.
    window_ = sdl_->CreateWindow("Quorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                                 720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        *error = sdl_->GetError();
        return false;
    }
    renderer_ = sdl_->CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // When no accelerated renderer is available, a software one still lets the window show
    // pictures.
    if (!renderer_) renderer_ = sdl_->CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        *error = sdl_->GetError();
        return false;
    }
    // SDL reads this hint when a texture is created, and present creates textures later, so it
    // applies to all of them. Nearest keeps whole-number scaled pixels sharp; linear smooths the
    // fitted picture.
    sdl_->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, scale_ > 0 ? "nearest" : "linear");
    // Script times are measured from here, so the time spent opening the window does not make
    // early script events fall due all at once.
    restartClock();
    return true;
}

void SdlHost::handleEvents(Pc& pc, int waitMs) {
    SDL_Event e;
    // With nothing queued and waitMs 0 this returns at once. Otherwise the first event is handled,
    // then everything queued right behind it.
    if (!sdl_->PollEvent(&e) && (waitMs <= 0 || !sdl_->WaitEventTimeout(&e, waitMs))) return;
    do {
        handleEvent(pc, e);
    } while (sdl_->PollEvent(&e));
}

void SdlHost::handleEvent(Pc& pc, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            pc.process().exitProcess(0);
            break;
        case SDL_WINDOWEVENT:
            // Any window event at all forces the next frame to be presented.
            repaint();  // after exposure or resize
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(pc, e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEWHEEL:
            // Away from the user scrolls up.
            wheelSteps(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            break;
        case SDL_DROPFILE:
            if (e.drop.file) {
                // SDL allocates this string, so it is released with SDL's own free once dropFile
                // returns.
                dropFile(e.drop.file);
                sdl_->free(e.drop.file);
            }
            break;
        default:
            break;
    }
}

void SdlHost::handleKey(Pc& pc, SDL_Scancode key, bool down) {
    if (key == SDL_SCANCODE_LALT || key == SDL_SCANCODE_RALT) altDown_ = down;
    // Alt+Enter toggles full screen and the press is not passed to the machine. The Alt press
    // before it has already gone through.
    if (down && altDown_ && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER)) {
        bool full = sdl_->GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        sdl_->SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        repaint();
        return;
    }
    uint8_t code = 0;
    bool extended = false;
    // Keys with no PC scan code are ignored.
    if (!sdlToScanCode(key, &code, &extended)) return;
    keyEvent(pc, code, extended, down);
}

void SdlHost::setTitle(const std::string& title) {
    if (window_) sdl_->SetWindowTitle(window_, title.c_str());
}

void SdlHost::scriptedDrop(Pc& pc, const std::string& path) {
    // Through the event queue, the way a drop from the window system comes.
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    // The copy is made with SDL's strdup so that handleEvent can release it with SDL's free, the
    // same way as a real drop. If the copy or the push fails, the drop is made directly.
    e.drop.file = sdl_->strdup(path.c_str());
    if (!e.drop.file || sdl_->PushEvent(&e) != 1) {
        if (e.drop.file) sdl_->free(e.drop.file);
        dropFile(path);
    }
}

void SdlHost::present(const RgbImage& image) {
    // The texture is made again whenever the picture's size changes.
    if (!texture_ || textureW_ != image.width || textureH_ != image.height) {
        if (texture_) sdl_->DestroyTexture(texture_);
        texture_ = sdl_->CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, image.width, image.height);
        textureW_ = image.width;
        textureH_ = image.height;
    }
    if (!texture_) return;
    // RGB888 takes four bytes per pixel, hence a pitch of width * 4.
    sdl_->UpdateTexture(texture_, nullptr, image.pixels.data(), image.width * 4);
    SDL_Rect dst = placement(image);
    // Clearing to black keeps the bars around a fitted picture black.
    sdl_->SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl_->RenderClear(renderer_);
    sdl_->RenderCopy(renderer_, texture_, nullptr, &dst);
    sdl_->RenderPresent(renderer_);
}

SDL_Rect SdlHost::placement(const RgbImage& image) {
    if (scale_ > 0) {
        // Example: a 320x200 picture at scale 3 asks for a 960x600 window, and the picture fills
        // it from the corner.
        int w = image.width * scale_, h = image.height * scale_;
        int winW = 0, winH = 0;
        sdl_->GetWindowSize(window_, &winW, &winH);
        if (winW != w || winH != h) sdl_->SetWindowSize(window_, w, h);
        return SDL_Rect{0, 0, w, h};
    }
    int outW = 0, outH = 0;
    // The output size is in renderer pixels, which on a high-DPI screen can exceed the window
    // size.
    sdl_->GetRendererOutputSize(renderer_, &outW, &outH);
    // The picture keeps the 4:3 shape of the monitor, whatever the mode's pixel count.
    int w = outW, h = outW * 3 / 4;
    // Example: for an output of 1920x1080, h = 1440 is too tall, so the box becomes 1440x1080 at x
    // = 240, y = 0.
    if (h > outH) {
        h = outH;
        w = outH * 4 / 3;
    }
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

void SdlHost::leaveScreen() {
    // The window stays hidden while the child runs; runChild shows it again and then repaints.
    sdl_->HideWindow(window_);
}

void SdlHost::returnToScreen() {
    sdl_->ShowWindow(window_);
}

}  // namespace qv
