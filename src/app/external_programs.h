// Handing the terminal to child programs: a DOS program through an installed emulator, an
// interactive shell and the text editor. The browser or dispatcher redraws afterwards.
#pragma once

#include <string>

#include "app/program.h"

namespace qv {

// Runs the DOS program fileName of directory (ending in a separator, or empty for the
// process's own) in the emulator, when one is installed.
void runProgram(Program& p, const std::string& directory, const std::string& fileName);
void runShell(Program& p);
void runEditor(Program& p);

}  // namespace qv
