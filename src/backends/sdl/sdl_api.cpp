#include "backends/sdl/sdl_api.h"

#include <dlfcn.h>

namespace qv {

const SdlApi* loadSdl(std::string* error) {
    static SdlApi api;
    static bool loaded = false;
    if (loaded) return &api;
    // The library stays loaded for the rest of the run: exit hooks may still close the window.
    void* library = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        *error = why ? why : "libSDL2-2.0.so.0 not found";
        return nullptr;
    }
#define QV_SDL_LOOKUP(name)                                                          \
    api.name = reinterpret_cast<decltype(api.name)>(::dlsym(library, "SDL_" #name)); \
    if (!api.name) {                                                                 \
        *error = "SDL2 has no SDL_" #name;                                           \
        return nullptr;                                                              \
    }
    QV_SDL_FUNCTIONS(QV_SDL_LOOKUP)
#undef QV_SDL_LOOKUP
    loaded = true;
    return &api;
}

}  // namespace qv
