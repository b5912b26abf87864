// The SDL2 functions the window backend calls, taken from the library at run time. The
// program does not link SDL: headless and export runs then never load it and the window
// system's libraries behind it, and the program keeps its C++ runtime to itself (SDL's
// graphics drivers may bring their own).
#pragma once

#include <SDL.h>

#include <string>

namespace qv {

// clang-format off
#define QV_SDL_FUNCTIONS(X) \
    X(CreateRenderer) \
    X(CreateTexture) \
    X(CreateWindow) \
    X(DestroyRenderer) \
    X(DestroyTexture) \
    X(DestroyWindow) \
    X(GetCurrentVideoDriver) \
    X(GetError) \
    X(GetRendererOutputSize) \
    X(GetWindowFlags) \
    X(GetWindowSize) \
    X(HideWindow) \
    X(Init) \
    X(PollEvent) \
    X(PushEvent) \
    X(Quit) \
    X(RenderClear) \
    X(RenderCopy) \
    X(RenderPresent) \
    X(SetHint) \
    X(SetRenderDrawColor) \
    X(SetWindowFullscreen) \
    X(SetWindowTitle) \
    X(SetWindowSize) \
    X(ShowWindow) \
    X(UpdateTexture) \
    X(WaitEventTimeout) \
    X(free) \
    X(strdup)
// clang-format on

struct SdlApi {
#define QV_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
    QV_SDL_FUNCTIONS(QV_SDL_MEMBER)
#undef QV_SDL_MEMBER
};

// Loads SDL2 once; null with the reason in *error when the library or one of its
// functions is missing.
const SdlApi* loadSdl(std::string* error);

}  // namespace qv
