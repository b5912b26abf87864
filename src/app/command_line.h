// The program's own command line: switches (with "-" as the switch character; an argument
// starting with "/" is a switch only when it names no existing file or directory), an @ list
// file, and file names that choose the browser's directory and include masks.
#pragma once

#include "app/program.h"

namespace qv {

// Reads p.pc.process().arguments() (argument 0 is the program) into p. Shows the usage
// screen and ends the program with status 2 on a bad switch. "--" ends the switches: every
// argument after it is a file name.
void parseCommandLine(Program& p);
// The usage screen, followed by the line that says what was wrong; ends with status 2.
[[noreturn]] void showUsage(Program& p, const std::string& complaint);
// The usage screen exactly as it is printed.
std::string usageText();

}  // namespace qv
