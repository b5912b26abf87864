#include "export/beyond_glyphs.h"

#include <algorithm>

#include "data/unifont.h"

namespace qv {

namespace {

// Box drawing and block elements: like the font's line-drawing characters C0h-DFh, their
// eighth pixel is repeated in a 9-pixel cell so that lines and blocks join.
bool joinsNinth(char32_t c) {
    return c >= 0x2500 && c <= 0x259F;
}

}  // namespace

BeyondGlyphs::BeyondGlyphs(const std::map<uint64_t, char32_t>& chars, int width, int charHeight)
    : chars_(chars),
      width_(static_cast<uint64_t>(std::max(width, 1))),
      charHeight_(std::clamp(charHeight, 1, 32)) {}

const ExtraGlyph* BeyondGlyphs::glyphOf(char32_t c) {
    if (auto known = made_.find(c); known != made_.end()) return &known->second;
    const uint8_t* rows = unifontGlyph(c);
    if (rows == nullptr) return nullptr;
    ExtraGlyph glyph;
    // The 16 rows at the cell height of the text: each line takes the row at its place.
    for (int y = 0; y < charHeight_; ++y) glyph.rows[y] = rows[y * 16 / charHeight_];
    glyph.joinsNinth = joinsNinth(c);
    return &made_.emplace(c, glyph).first->second;
}

const ExtraGlyph* const* BeyondGlyphs::band(int firstRow, int rows) {
    const uint64_t first = static_cast<uint64_t>(firstRow) * width_;
    const uint64_t end = first + static_cast<uint64_t>(rows) * width_;
    auto at = chars_.lower_bound(first);
    if (at == chars_.end() || at->first >= end) return nullptr;
    band_.assign(static_cast<size_t>(end - first), nullptr);
    for (; at != chars_.end() && at->first < end; ++at)
        band_[static_cast<size_t>(at->first - first)] = glyphOf(at->second);
    return band_.data();
}

}  // namespace qv
