#include "screen/beyond_banks.h"

#include <algorithm>
#include <cstring>

#include "data/unifont.h"

namespace qv {

namespace {

// Box drawing and block elements join their neighbours in a 9-pixel cell, as the font's
// C0h-DFh do: the VGA repeats the eighth pixel of exactly those codes.
bool joinsNinth(char32_t c) {
    return c >= 0x2500 && c <= 0x259F;
}
bool repeatsNinth(int code) {
    return code >= 0xC0 && code <= 0xDF;
}
bool eighthColumnEmpty(const uint8_t* rows) {
    for (int y = 0; y < 16; ++y)
        if (rows[y] & 1) return false;
    return true;
}

// Codes never replaced: 00h is the blank of cleared screen memory, and the viewer's own
// notices and boxes are written in ASCII with these frame characters.
bool reserved(int code) {
    static constexpr uint8_t kFrame[] = {0xB3, 0xB7, 0xBA, 0xBC, 0xC0, 0xC4, 0xCD, 0xDA};
    if (code == 0 || (code >= 0x20 && code <= 0x7E)) return true;
    return std::find(std::begin(kFrame), std::end(kFrame), code) != std::end(kFrame);
}

// A glyph looks right in a code when the ninth pixel the VGA draws there is the one the
// glyph wants: repeated for lines and blocks, background for the rest, either way when
// its eighth column is empty.
bool fits(int code, char32_t c, const uint8_t* rows) {
    return repeatsNinth(code) == joinsNinth(c) || eighthColumnEmpty(rows);
}

}  // namespace

BeyondBanks::BeyondBanks(const BeyondNeeds& needs) {
    for (int bank = 0; bank < 2; ++bank) {
        std::bitset<256> taken = needs.used_[bank];
        for (int code = 0; code < 256; ++code)
            if (reserved(code)) taken.set(static_cast<size_t>(code));
        std::vector<std::pair<uint32_t, char32_t>> order;
        for (const auto& [c, cells] : needs.count_[bank])
            if (unifontGlyph(c) != nullptr) order.emplace_back(cells, c);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [cells, c] : order) {
            const uint8_t* rows = unifontGlyph(c);
            int chosen = -1;
            for (int code = 1; code < 256 && chosen < 0; ++code)
                if (!taken[static_cast<size_t>(code)] && fits(code, c, rows)) chosen = code;
            // A line or block with no such code left still beats a '?': it shows, only
            // without joining its right neighbour in 9-pixel cells.
            for (int code = 1; code < 256 && chosen < 0 && joinsNinth(c); ++code)
                if (!taken[static_cast<size_t>(code)]) chosen = code;
            if (chosen < 0) {
                overflowed_ = true;
                continue;
            }
            taken.set(static_cast<size_t>(chosen));
            codes_[bank][c] = static_cast<uint8_t>(chosen);
        }
    }
}

uint8_t BeyondBanks::codeOf(char32_t c, uint8_t attr) const {
    const auto& codes = codes_[(attr >> 3) & 1];
    const auto found = codes.find(c);
    return found == codes.end() ? '?' : found->second;
}

void BeyondBanks::load(Video& video) const {
    if (empty() || !video.isText()) return;
    const int height = video.charHeight();
    std::vector<uint8_t> base(static_cast<size_t>(256 * height));
    for (int code = 0; code < 256; ++code)
        std::memcpy(&base[static_cast<size_t>(code * height)], video.font() + code * 32,
                    static_cast<size_t>(height));
    for (int bank = 0; bank < 2; ++bank) {
        std::vector<uint8_t> glyphs = base;
        for (const auto& [c, code] : codes_[bank]) {
            const uint8_t* rows = unifontGlyph(c);
            // The 16 rows at the screen's cell height: each line takes the row at its place.
            for (int y = 0; y < height; ++y)
                glyphs[static_cast<size_t>(code * height + y)] = rows[y * 16 / height];
        }
        video.biosLoadUserFont(glyphs.data(), height, bank);
        for (const auto& [c, code] : codes_[bank]) video.setGlyphCodePoint(bank, code, c);
    }
    video.biosSelectCharacterMaps(0, 1);
    video.setColorPlaneEnable(0x0F);
}

}  // namespace qv
