// The JPEG viewer: shows one picture file full-screen and returns a ViewResult.
#pragma once

#include <string>

#include "frame/program.h"

namespace qv {

// Opens p.currentDirectory + fileName, shows it, waits for a key (Esc while drawing returns
// at once) and returns a ViewResult code. Leaves the screen in the picture's mode.
int viewJpeg(Program& p, const std::string& fileName);

}  // namespace qv
