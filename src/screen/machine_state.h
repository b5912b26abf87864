// What the program knows of the machine it took over at start-up: the PC itself, the video
// card's class and VESA modes, the mode set last, the text palette to come back to, and the
// expanded memory it holds. The toolkit, the mode switching and the message boxes need no
// more than this.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/pc.h"

namespace qv {

// The expanded memory the program took at start-up.
struct EmsState {
    bool present = false;
    uint16_t freePages = 0;
    uint16_t frameSegment = 0;
    uint16_t handle = 0;
    uint16_t allocatedPages = 0;
};

struct MachineState {
    explicit MachineState(Pc& machine) : pc(machine) {}

    Pc& pc;
    int videoClass = 2;
    bool vesaPresent = false;
    std::vector<uint16_t> vesaModeList;  // the card's mode list, without the FFFFh end
    VideoModeInfo modeInfo;              // the mode set last through setVideoMode
    std::array<uint8_t, 768> savedTextPalette{};
    EmsState ems;
};

}  // namespace qv
