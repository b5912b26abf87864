// The glyphs of the characters of UTF-8 text that code page 437 lacks, drawn from Unifont in
// the cells that hold them: a character Unifont has no one-cell glyph for stays the '?' its
// cell holds.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "machine/renderer.h"

namespace qv {

class BeyondGlyphs {
  public:
    // chars: the characters by cell index of a canvas `width` cells wide; glyphs are made
    // at charHeight rows.
    BeyondGlyphs(const std::map<uint64_t, char32_t>& chars, int width, int charHeight);

    bool empty() const { return chars_.empty(); }
    // A pointer a cell of the rows from firstRow on (null where the font's glyph is drawn),
    // valid until the next call; null when none of those cells has such a glyph.
    const ExtraGlyph* const* band(int firstRow, int rows);

  private:
    const ExtraGlyph* glyphOf(char32_t c);

    const std::map<uint64_t, char32_t>& chars_;
    uint64_t width_;
    int charHeight_;
    std::unordered_map<char32_t, ExtraGlyph> made_;
    std::vector<const ExtraGlyph*> band_;
};

}  // namespace qv
