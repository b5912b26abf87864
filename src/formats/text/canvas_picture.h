// A text picture of a fixed size that brings its own colours and font, as XBin files do:
// the cells, and the palette and glyphs to load into the VGA before showing them.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/text/cell_colors.h"

namespace qv {

struct CanvasPicture {
    uint16_t width = 80;         // columns
    uint32_t rows = 0;           // rows read
    std::vector<uint8_t> cells;  // character and attribute bytes, row after row
    bool iceColors = false;      // attribute bit 7 is a bright background, not blink
    bool hasPalette = false;
    uint8_t palette[48] = {};   // 16 colours in attribute order, 6-bit red, green, blue
    int fontHeight = 0;         // 1-32 scan lines a glyph; 0 for no font of its own
    int fontChars = 256;        // 256, or 512 when foreground bit 3 picks the second half
    std::vector<uint8_t> font;  // fontChars glyphs of fontHeight bytes, 8 pixels wide
    // 24-bit colours of the cells' own (TundraDraw), width cells a line; the attributes
    // hold the nearest text colours for looks without them. Empty for the other formats.
    CellColors colors{80};
};

}  // namespace qv
