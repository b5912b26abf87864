// Small helpers the picture decoders share for their rows and colours.
#pragma once

#include <cstdint>

namespace qv {

// Red, green, blue triples in place to the blue, green, red of the 24-bit pixel type.
void swapRedBlue(uint8_t* row, int count);
// 256 grey levels, i -> (i, i, i), for pictures that bring no colours of their own.
const uint8_t* greyRampPalette();

}  // namespace qv
