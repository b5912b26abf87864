// What kind of pixels a picture has: 2, 6, 7, 8 and 10 are one byte per pixel through the
// 256-entry palette; 15, 16 and 24 are direct colour (15 and 16 as little-endian words,
// 24 as blue, green, red). Any other value has no mode.
#pragma once

#include <cstdint>

namespace qv {

using PixelType = uint8_t;
constexpr PixelType kPixelPalette = 8;
constexpr PixelType kPixelDirect15 = 15;
constexpr PixelType kPixelDirect16 = 16;
constexpr PixelType kPixelDirect24 = 24;

}  // namespace qv
