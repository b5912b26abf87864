#include "backends/sdl/sdl_host.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "backends/sdl/sdl_keys.h"
#include "machine/pc.h"

namespace qv {

SdlHost::SdlHost() : start_(std::chrono::steady_clock::now()) {}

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
    if (!isRealDisplay(sdl_->GetCurrentVideoDriver())) {
        *error = "no display";
        return false;
    }
    window_ = sdl_->CreateWindow("Quorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                                 720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        *error = sdl_->GetError();
        return false;
    }
    renderer_ = sdl_->CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = sdl_->CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        *error = sdl_->GetError();
        return false;
    }
    sdl_->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, scale_ > 0 ? "nearest" : "linear");
    start_ = std::chrono::steady_clock::now();
    return true;
}

double SdlHost::nowMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
}

void SdlHost::pause(Pc& pc, double ms) {
    runUntil(pc, nowMs() + std::max(0.0, ms), false);
}

void SdlHost::waitRetrace(Pc& pc) {
    double next = (std::floor(nowMs() / kFrameMs) + 1) * kFrameMs;
    runUntil(pc, next, false);
}

void SdlHost::idle(Pc& pc) {
    double next = (std::floor(nowMs() / kFrameMs) + 1) * kFrameMs;
    runUntil(pc, next, true);
}

void SdlHost::runUntil(Pc& pc, double deadlineMs, bool stopOnKey) {
    // Since the last call returned, the program has had its look at the keys held: releases
    // and wheel steps that waited for that go to the keyboard now.
    feed_.beginCall(pc.keyboard(), frameAt(nowMs()));
    // Events are taken on every call, so even a pause of 0 ms lets keys arrive.
    SDL_Event pending;
    while (sdl_->PollEvent(&pending)) handleEvent(pc, pending);
    for (;;) {
        double now = nowMs();
        player_.playUntil(pc, feed_, now, frameAt(now));
        presentIfDue(pc);
        if (now >= deadlineMs || (stopOnKey && pc.keyboard().keyWaiting())) return;
        double nextFrame = (std::floor(now / kFrameMs) + 1) * kFrameMs;
        double wake = std::min(deadlineMs, nextFrame);
        int waitMs = static_cast<int>(std::ceil(wake - now));
        SDL_Event e;
        if (waitMs <= 0) {
            while (sdl_->PollEvent(&e)) handleEvent(pc, e);
            if (wake - nowMs() > 0.05) sdl_->Delay(0);
            continue;
        }
        if (sdl_->WaitEventTimeout(&e, waitMs)) {
            handleEvent(pc, e);
            while (sdl_->PollEvent(&e)) handleEvent(pc, e);
        }
    }
}

void SdlHost::handleEvent(Pc& pc, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            pc.process().exitProcess(0);
            break;
        case SDL_WINDOWEVENT:
            lastChanges_ = ~0ull;  // redraw after exposure or resize
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(pc, e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEWHEEL:
            handleWheel(e.wheel);
            break;
        case SDL_DROPFILE:
            if (e.drop.file) {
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
    if (down && altDown_ && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER)) {
        bool full = sdl_->GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        sdl_->SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        lastChanges_ = ~0ull;
        return;
    }
    uint8_t code = 0;
    bool extended = false;
    if (!sdlToScanCode(key, &code, &extended)) return;
    feed_.key(pc.keyboard(), code, extended, down, frameAt(nowMs()));
}

void SdlHost::handleWheel(const SDL_MouseWheelEvent& wheel) {
    constexpr int kMostSteps = 10;  // a fling is not a page of key presses
    constexpr uint8_t kUp = 0x48, kDown = 0x50;
    const int steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    // Away from the user scrolls up. Each step is a tap: pressed for a frame, then a frame
    // released, so that every step is seen.
    feed_.taps(steps > 0 ? kUp : kDown, true, std::min(std::abs(steps), kMostSteps),
               frameAt(nowMs()));
}

void SdlHost::showingFile(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    shownName_ = slash == std::string::npos ? path : path.substr(slash + 1);
    shownScale_ = 1;
    updateTitle();
}

void SdlHost::showingScale(int scale) {
    shownScale_ = scale;
    updateTitle();
}

// "x.gif 1:3 - Quorvane" while a picture is shown reduced, "Quorvane" at the browser.
void SdlHost::updateTitle() {
    if (!window_) return;
    std::string title = shownName_;
    if (shownScale_ > 1) title += " 1:" + std::to_string(shownScale_);
    title = title.empty() ? "Quorvane" : title + " - Quorvane";
    sdl_->SetWindowTitle(window_, title.c_str());
}

void SdlHost::scriptedDrop(Pc& pc, const std::string& path) {
    // Through the event queue, the way a drop from the window system comes.
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = sdl_->strdup(path.c_str());
    if (!e.drop.file || sdl_->PushEvent(&e) != 1) {
        if (e.drop.file) sdl_->free(e.drop.file);
        dropFile(path);
    }
}

void SdlHost::presentIfDue(Pc& pc) {
    uint64_t frame = frameAt(nowMs());
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    const Video& v = pc.video();
    // Redraw only when something on screen changed; blinking text and the cursor change
    // every 8 frames.
    uint64_t blinkPhase = v.isText() && (v.blink() || v.cursorVisible()) ? frame / 8 : 0;
    bool textChanged =
        v.isText() && (lastText_.size() != Video::kTextMemoryBytes ||
                       std::memcmp(lastText_.data(), v.textMemory(), lastText_.size()) != 0);
    if (!textChanged && v.changeCount() == lastChanges_ && blinkPhase == lastBlinkPhase_) return;
    lastChanges_ = v.changeCount();
    lastBlinkPhase_ = blinkPhase;
    if (v.isText()) lastText_.assign(v.textMemory(), v.textMemory() + Video::kTextMemoryBytes);
    present(pc);
}

void SdlHost::present(Pc& pc) {
    renderScreen(pc.video(), frameAt(nowMs()), &image_);
    if (!texture_ || textureW_ != image_.width || textureH_ != image_.height) {
        if (texture_) sdl_->DestroyTexture(texture_);
        texture_ = sdl_->CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, image_.width, image_.height);
        textureW_ = image_.width;
        textureH_ = image_.height;
    }
    if (!texture_) return;
    sdl_->UpdateTexture(texture_, nullptr, image_.pixels.data(), image_.width * 4);
    SDL_Rect dst = placement();
    sdl_->SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl_->RenderClear(renderer_);
    sdl_->RenderCopy(renderer_, texture_, nullptr, &dst);
    sdl_->RenderPresent(renderer_);
}

SDL_Rect SdlHost::placement() {
    if (scale_ > 0) {
        int w = image_.width * scale_, h = image_.height * scale_;
        int winW = 0, winH = 0;
        sdl_->GetWindowSize(window_, &winW, &winH);
        if (winW != w || winH != h) sdl_->SetWindowSize(window_, w, h);
        return SDL_Rect{0, 0, w, h};
    }
    int outW = 0, outH = 0;
    sdl_->GetRendererOutputSize(renderer_, &outW, &outH);
    // The picture keeps the 4:3 shape of the monitor, whatever the mode's pixel count.
    int w = outW, h = outW * 3 / 4;
    if (h > outH) {
        h = outH;
        w = outH * 4 / 3;
    }
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

int SdlHost::runChild(Pc& pc, const std::string& commandLine) {
    // A child gets the terminal the program was started from; without one, a terminal
    // window. The window is hidden while the child runs.
    std::string command = commandLine;
    if (!isatty(STDIN_FILENO)) {
        if (std::system("command -v x-terminal-emulator >/dev/null 2>&1") != 0) return -1;
        std::string quoted = "'";
        for (char c : commandLine) {
            if (c == '\'')
                quoted += "'\\''";
            else
                quoted += c;
        }
        quoted += "'";
        command = "x-terminal-emulator -e sh -c " + quoted;
    }
    sdl_->HideWindow(window_);
    int status = std::system(command.c_str());
    sdl_->ShowWindow(window_);
    lastChanges_ = ~0ull;
    if (status == -1 || !WIFEXITED(status)) return -1;
    int code = WEXITSTATUS(status);
    return code == 127 ? -1 : code;
}

}  // namespace qv
