#include "export/cell_indices.h"

namespace qv {

namespace {

constexpr uint64_t kEveryNibble = 0x111111111ull;  // the nine nibbles of a 9-pixel cell

void storeBig64(uint8_t* out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(v >> (56 - 8 * i));
}

void storeBig32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

CellIndexPainter::CellIndexPainter(const CellGrid& grid)
    : charHeight_(grid.charHeight), nine_(grid.nineDotCells) {
    // With a 512-character font, attribute bit 3 picks the second bank's glyph and leaves
    // the foreground the eight colours of bits 0-2.
    const bool font512 = grid.secondFont != nullptr;
    glyphs_.resize(static_cast<size_t>(charHeight_) * kGlyphs);
    for (int line = 0; line < charHeight_; ++line) {
        for (int glyph = 0; glyph < kGlyphs; ++glyph) {
            const int ch = glyph & 255;
            const uint8_t* font = glyph >= 256 && font512 ? grid.secondFont : grid.font;
            // The ninth pixel is the background, except that the line-drawing characters
            // C0h-DFh repeat their eighth pixel so that horizontal lines join.
            glyphs_[static_cast<size_t>(line) * kGlyphs + glyph] =
                maskOf(font[ch * 32 + line], ch >= 0xC0 && ch <= 0xDF);
        }
    }
    for (int attr = 0; attr < 256; ++attr) {
        const int bg = grid.blinkMode ? (attr >> 4) & 7 : attr >> 4;
        int fg = attr & (font512 ? 7 : 15);
        bank_[attr] = static_cast<uint16_t>(font512 && (attr & 8) ? 256 : 0);
        if (grid.blinkMode && (attr & 0x80) && grid.blinkHidden) fg = bg;
        background_[attr] = static_cast<uint64_t>(bg) * kEveryNibble;
        difference_[attr] = static_cast<uint64_t>(fg ^ bg) * kEveryNibble;
    }
}

uint64_t CellIndexPainter::maskOf(uint8_t bits, bool joinsNinth) const {
    uint64_t mask = 0;
    for (int i = 0; i < 8; ++i)
        if ((bits >> (7 - i)) & 1) mask |= uint64_t{0xF} << (4 * (8 - i));
    if (nine_ && joinsNinth && (bits & 1)) mask |= 0xF;
    return mask;
}

size_t CellIndexPainter::rowBytes(int columns) const {
    return (static_cast<size_t>(columns) * (nine_ ? 9 : 8) + 1) / 2;
}

void CellIndexPainter::paintLine(const uint8_t* cells, int columns, int line,
                                 const ExtraGlyph* const* extras, uint8_t* out) const {
    const uint64_t* glyphs = glyphs_.data() + static_cast<size_t>(line) * kGlyphs;
    auto cell = [&](int col) {  // the cell's nine pixels, leftmost in the highest nibble
        const uint8_t ch = cells[col * 2], attr = cells[col * 2 + 1];
        const uint64_t mask = extras != nullptr && extras[col] != nullptr
                                  ? maskOf(extras[col]->rows[line], extras[col]->joinsNinth)
                                  : glyphs[ch + bank_[attr]];
        return background_[attr] ^ (difference_[attr] & mask);
    };
    if (!nine_) {
        for (int col = 0; col < columns; ++col, out += 4)
            storeBig32(out, static_cast<uint32_t>(cell(col) >> 4));
        return;
    }
    // Two 9-pixel cells fill nine bytes exactly.
    int col = 0;
    for (; col + 1 < columns; col += 2, out += 9) {
        const uint64_t left = cell(col), right = cell(col + 1);
        storeBig64(out, (left << 28) | (right >> 8));
        out[8] = static_cast<uint8_t>(right);
    }
    if (col < columns) {  // an odd last cell ends in half a byte, its low nibble zero
        const uint64_t last = cell(col);
        storeBig32(out, static_cast<uint32_t>(last >> 4));
        out[4] = static_cast<uint8_t>((last & 0xF) << 4);
    }
}

void CellIndexPainter::paint(const uint8_t* cells, int columns, int rows, uint8_t* out,
                             const ExtraGlyph* const* extras) const {
    const size_t bytes = rowBytes(columns);
    for (int row = 0; row < rows; ++row) {
        const size_t first = static_cast<size_t>(row) * columns;
        const ExtraGlyph* const* rowExtras = extras != nullptr ? extras + first : nullptr;
        for (int line = 0; line < charHeight_; ++line, out += bytes)
            paintLine(cells + first * 2, columns, line, rowExtras, out);
    }
}

}  // namespace qv
