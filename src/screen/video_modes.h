// Switching video modes and finding the VESA BIOS. Every mode change of the program goes
// through setVideoMode, which keeps Program::modeInfo describing the mode set last.
#pragma once

#include <cstdint>

#include "screen/machine_state.h"

namespace qv {

// True when the VESA BIOS answers (function 4F03h's supported byte is 4Fh).
bool detectVesa(MachineState& p);
// Reads the card's mode list into Program::vesaModeList.
void readVesaControllerInfo(MachineState& p);
// 1 on success, 0 on failure; refreshes Program::modeInfo (a refused VESA mode leaves it).
int setVideoMode(MachineState& p, uint16_t mode);
// Fills Program::modeInfo from the VESA BIOS for the mode; always 1.
int readVesaModeInfo(MachineState& p, uint16_t mode);

}  // namespace qv
