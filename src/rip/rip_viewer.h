// The RIPscrip viewer: draws a .RIP file command by command on the 640x350, 16-colour
// graphics screen and waits for a key when the data ends.
#pragma once

#include <string>

#include "frame/program.h"

namespace qv {

// Opens p.currentDirectory + fileName and shows it. Returns a ViewResult: 0 when shown or
// ended by the user, 2 when the file cannot be opened, 4 when the graphics mode fails.
int viewRip(Program& p, const std::string& fileName);

}  // namespace qv
