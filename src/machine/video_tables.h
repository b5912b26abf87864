// Fixed data of the emulated card: default palettes and the VESA modes it offers.
#pragma once

#include <cstdint>

#include "machine/video.h"

namespace qv {

// Text colour 0-15 -> DAC register after a mode set.
extern const uint8_t kDefaultAttributePalette[16];

// The EGA's 64 colours in registers 0-63, the rest black: the DAC of the 16-colour modes.
void loadDefaultTextDac(uint8_t* dac768);
// The VGA's default 256-colour palette of mode 13h.
void loadDefaultVgaDac(uint8_t* dac768);

struct VesaMode {
    uint16_t number;
    bool text;
    uint16_t width;   // pixels, or columns for text modes
    uint16_t height;  // pixels
    uint8_t bits;     // 8, 15, 16, 24; 4 for text
    uint8_t rows;     // text rows
};

extern const VesaMode kVesaModes[24];
const VesaMode* findVesaMode(uint16_t number);
VideoModeInfo vesaModeInfoFor(const VesaMode& mode, uint16_t granularityKb);

}  // namespace qv
