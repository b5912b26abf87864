// Text cells drawn straight as packed 4-bit palette indices, the form a 16-colour PNG keeps
// its rows in: the pixel of a cell is the number of its text colour (0-15), two pixels a byte,
// the left one in the high nibble. Exporting tall text this way skips a 32-bit picture and
// the pass that would turn it back into indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/renderer.h"

namespace qv {

// The glyph rows of a grid's font as nibble masks, made once for a grid and used for every
// band of it: 36 bits a glyph row, the eight font pixels and the ninth (set only where a
// line-drawing character repeats its eighth pixel), leftmost pixel highest.
class CellIndexPainter {
  public:
    // grid.font, secondFont, charHeight, nineDotCells, blinkMode and blinkHidden are read;
    // grid.colors and cellColors are not (the picture's palette is the 16 text colours).
    explicit CellIndexPainter(const CellGrid& grid);

    // Bytes of one packed pixel row of a grid this many columns wide.
    size_t rowBytes(int columns) const;
    // Draws rows x columns cells (at character, attribute byte pairs) as rows x charHeight
    // packed pixel rows, each rowBytes(columns) long, into out. extras, when given, holds a
    // pointer a cell: a glyph drawn in place of the font's, or null.
    void paint(const uint8_t* cells, int columns, int rows, uint8_t* out,
               const ExtraGlyph* const* extras = nullptr) const;

  private:
    void paintLine(const uint8_t* cells, int columns, int line, const ExtraGlyph* const* extras,
                   uint8_t* out) const;
    uint64_t maskOf(uint8_t bits, bool joinsNinth) const;

    static constexpr int kGlyphs = 512;  // both banks of a 512-character font

    int charHeight_;
    bool nine_;
    std::vector<uint64_t> glyphs_;  // charHeight rows of 512 masks, glyph row by glyph row
    uint16_t bank_[256];            // per attribute: 256 where it takes the second bank
    uint64_t background_[256];      // per attribute: the background in every nibble
    uint64_t difference_[256];      // per attribute: foreground xor background in every nibble
};

}  // namespace qv
