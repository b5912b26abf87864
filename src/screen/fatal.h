// The fatal error screen: returns the screen to 80x25 text, writes the message to standard
// error and ends the process with the code (1 video, 2 file access, 8 memory).
#pragma once

#include "screen/machine_state.h"

namespace qv {

[[noreturn]] void fatalError(MachineState& p, int code);

}  // namespace qv
