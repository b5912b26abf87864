// The one renderer: turns the video state into an RGB picture of the whole screen at the
// mode's own resolution. Every backend and every snapshot uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/video.h"

namespace qv {

// The screen picture: one 0x00RRGGBB word per pixel, row after row.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A 6-bit value (a DAC register, the green of a 16-bit pixel) as an 8-bit component: its
// top bits repeated below it, so that 0 stays 0 and 63 becomes 255. Every screen, export and
// thumbnail widens 6-bit values through this one function, so that they agree.
inline uint8_t dacTo8(uint32_t v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}
// A 5-bit component of a 15- or 16-bit pixel as 8 bits, the same way.
inline uint8_t fiveTo8(uint32_t v) {
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}

// A glyph drawn in a cell in place of the font's (a character the font lacks): charHeight
// rows, bit 7 the leftmost pixel, and whether a 9-pixel cell repeats its eighth pixel, as
// the line-drawing characters C0h-DFh of the font do.
struct ExtraGlyph {
    uint8_t rows[32] = {};
    bool joinsNinth = false;
};

// A grid of text cells drawn on its own, outside text memory: every row of columns cells,
// at (character, attribute) byte pairs, row after row.
struct CellGrid {
    const uint8_t* cells = nullptr;
    int columns = 80;
    int rows = 0;
    const uint8_t* font = nullptr;  // 32 bytes a glyph, charHeight of them used
    // The glyphs of cells with attribute bit 3 set in a 512-character font, as
    // Video::secondFont(); null for 256 characters.
    const uint8_t* secondFont = nullptr;
    // The colour planes of the foreground, as Video::colorPlaneEnable().
    uint8_t colorPlaneEnable = 0x0F;
    int charHeight = 16;
    bool nineDotCells = true;
    const uint32_t* colors = nullptr;  // the 16 text colours as 0x00RRGGBB
    bool blinkMode = true;             // attribute bit 7 blinks instead of brightening
    bool blinkHidden = false;          // blinking characters in their hidden phase
    // Colours of the cells' own, two words a cell as Video::cellColors(), or none.
    const uint32_t* cellColors = nullptr;
    OwnColorLook ownColorLook = OwnColorLook::AsChosen;
    // Glyphs in place of the font's, one pointer a cell (null: the font's glyph), or none.
    const ExtraGlyph* const* extraGlyphs = nullptr;
};

// Draws the grid as one picture, columns x cell width by rows x charHeight pixels, with the
// same cell drawing as text screens.
void renderCellGrid(const CellGrid& grid, RgbImage* out);
// A colour of a cell's own (0x01RRGGBB) as the colour type shows it: as chosen, grey of the
// same brightness, or plain (light grey letters on black, as text without colours).
uint32_t ownColor(uint32_t c, OwnColorLook look, bool background);
// The 16 text colours the screen shows now: the DAC entries the attribute palette selects.
void textColors(const Video& video, uint32_t* out16);

// frameCount drives the blink phase of text: characters turn every 16 frames (a period of
// 32), the cursor every 8.
void renderScreen(const Video& video, uint64_t frameCount, RgbImage* out);
// The same for a text screen, drawing only the pixel rows firstY to endY (exclusive) of
// out, which is sized for the screen; the other rows are left as they were.
void renderTextRows(const Video& video, uint64_t frameCount, int firstY, int endY, RgbImage* out);

}  // namespace qv
