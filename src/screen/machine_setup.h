// The emulated PC as the program takes it over, in one place for start-up, the export, the
// fuzz rig and the tests that start from a started machine.
#pragma once

#include "screen/machine_state.h"

namespace qv {

// Takes the expanded memory (all free pages but one), saves the text palette the fades go
// back to, and detects VESA and reads its mode list.
void setUpMachine(MachineState& p);
// Takes the expanded memory at start-up: all free pages but one, at most 255.
void sizeExpandedMemory(MachineState& p);

}  // namespace qv
