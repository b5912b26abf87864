// SDL key events as PC scan codes (set 1); extended keys carry the E0h prefix.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace qv {

// False for keys the PC keyboard does not have.
bool sdlToScanCode(SDL_Scancode key, uint8_t* code, bool* extended);

}  // namespace qv
