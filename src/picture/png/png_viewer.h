// The PNG viewer: shows one picture file full-screen and returns a ViewResult. Palette and
// grey pictures of up to 8 bits go to a 256-colour mode, the rest to a direct-colour mode
// with 16-bit channels cut to their high byte; transparency is composited over black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/program.h"

namespace qv {

// Opens p.currentDirectory + fileName, shows it, waits for a key (Esc while drawing returns
// at once) and returns a ViewResult code. Leaves the screen in the picture's mode.
int viewPng(Program& p, const std::string& fileName);

// True when the bytes begin with the 8-byte PNG signature.
bool hasPngSignature(const uint8_t* bytes, size_t count);

}  // namespace qv
