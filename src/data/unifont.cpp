/*
 * Finds a code point's 16-byte glyph by binary search over the ascending code table.
 */
#include "data/unifont.h"

#include <algorithm>

namespace qv {

const uint8_t* unifontGlyph(char32_t c) {
    // Above 16 bits the cast would wrap onto a wrong code.
    if (c > 0xFFFF) return nullptr;
    const uint16_t* end = kUnifontCodes + kUnifontGlyphCount;
    const uint16_t* at = std::lower_bound(kUnifontCodes, end, static_cast<uint16_t>(c));
    if (at == end || *at != c) return nullptr;
    return kUnifontGlyphs + (at - kUnifontCodes) * 16;
}

}  // namespace qv
