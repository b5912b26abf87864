// Handing the terminal to child programs: a DOS program through an installed emulator, an
// interactive shell and the text editor. The browser or dispatcher redraws afterwards.
#pragma once

#include <string>

#include "screen/program.h"

namespace qv {

void runProgram(Program& p, const std::string& fileName);
void runShell(Program& p);
void runEditor(Program& p);

}  // namespace qv
