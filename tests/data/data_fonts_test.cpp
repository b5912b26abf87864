// The code page 437 table, the ROM fonts, the browser font and the splash palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "data/fonts.h"
#include "data/screens.h"
#include "machine/cp437.h"

namespace qv {
namespace {

// Code 0 maps to a blank rather than a control character, codes 01h..1Fh and 7Fh map to their
// graphic symbols, and the upper half maps to letters, line drawing and symbols. The code is
// printed as a number on failure.
TEST(Cp437, GraphicFormsAndBlankZero) {
    struct Case {
        uint8_t code;
        char32_t unicode;
    };
    for (const Case& c :
         {Case{0x00, U' '}, Case{0x01, U'\u263A'}, Case{0x0D, U'\u266A'}, Case{0x1F, U'\u25BC'},
          Case{'A', U'A'}, Case{0x7E, U'~'}, Case{0x7F, U'\u2302'}, Case{0x80, U'\u00C7'},
          Case{0xB3, U'\u2502'}, Case{0xDB, U'\u2588'}, Case{0xE1, U'\u00DF'},
          Case{0xFB, U'\u221A'}, Case{0xFF, U'\u00A0'}})
        EXPECT_EQ(cp437ToUnicode(c.code), c.unicode) << int(c.code);
}

TEST(Cp437, Utf8Encoding) {
    // The string is built with an explicit length of 4 so that the embedded NUL is kept; it
    // converts to a space, as cp437ToUnicode(0) does.
    EXPECT_EQ(cp437ToUtf8(std::string("A\x00\xDB\x01", 4)), "A \u2588\u263A");
    std::string out;
    // These code points sit at each UTF-8 length boundary: 7Fh is the last one-byte value, 80h the
    // first two-byte one, 7FFh the last two-byte one, FFFFh the last three-byte one, and 1F600h
    // needs four bytes.
    for (char32_t c : {U'\u007F', U'\u0080', U'\u07FF', U'\uFFFF', U'\U0001F600'})
        appendUtf8(&out, c);
    EXPECT_EQ(out, "\x7F\u0080\u07FF\uFFFF\U0001F600");
    out.clear();
    appendUtf8(&out, 0x110000);  // beyond Unicode: the replacement character
    EXPECT_EQ(out, "\uFFFD");
}

// Each font stores height bytes per code, one byte per row, with codes in order, so code's glyph
// starts at code * height.
const uint8_t* glyph(const uint8_t* font, int height, uint8_t code) {
    return font + code * height;
}

TEST(RomFonts, KnownGlyphs) {
    struct Font {
        const uint8_t* data;
        int height;
        int lineRow;  // the row of the horizontal line of C4h
    };
    for (const Font& f : {Font{kFont8x16, 16, 7}, Font{kFont8x14, 14, 7}, Font{kFont8x8, 8, 4}}) {
        // Codes 00h, 20h and FFh are empty in each of the three fonts.
        for (uint8_t blank : {0x00, 0x20, 0xFF}) {
            const uint8_t* g = glyph(f.data, f.height, blank);
            EXPECT_TRUE(std::all_of(g, g + f.height, [](uint8_t b) { return b == 0; }));
        }
        const uint8_t* block = glyph(f.data, f.height, 0xDB);
        EXPECT_TRUE(std::all_of(block, block + f.height, [](uint8_t b) { return b == 0xFF; }));
        // 0x18 lights columns 3 and 4 of every row, so the vertical bar runs unbroken from top to
        // bottom of the cell.
        const uint8_t* bar = glyph(f.data, f.height, 0xB3);
        EXPECT_TRUE(std::all_of(bar, bar + f.height, [](uint8_t b) { return b == 0x18; }));
        const uint8_t* line = glyph(f.data, f.height, 0xC4);
        // Only lineRow is lit, and it is fully lit: row 7 in the 16- and 14-row fonts, row 4 in
        // the 8-row font.
        for (int y = 0; y < f.height; ++y) EXPECT_EQ(line[y], y == f.lineRow ? 0xFF : 0) << y;
    }
    const uint8_t a16[16] = {0,    0,    0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                             0xC6, 0xC6, 0xC6, 0xC6, 0,    0,    0,    0};
    // These two checks compare the whole 'A' glyph byte for byte.
    EXPECT_TRUE(std::equal(a16, a16 + 16, glyph(kFont8x16, 16, 'A')));
    const uint8_t a8[8] = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0};
    EXPECT_TRUE(std::equal(a8, a8 + 8, glyph(kFont8x8, 8, 'A')));
}

// The Greek letters of E0h-EEh in the PC ROM's shapes, not those the outline faces draw for
// the Greek code pages: alpha with its open tail, a serifless Gamma, epsilon with a middle bar.
TEST(RomFonts, GreekLettersInTheRomShapes) {
    struct Case {
        uint8_t code;
        uint8_t rows[16];
    } cases[] = {
        {0xE0, {0, 0, 0, 0, 0, 0x76, 0xDC, 0xD8, 0xD8, 0xD8, 0xDC, 0x76, 0, 0, 0, 0}},
        {0xE2, {0, 0, 0xFE, 0xC6, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0, 0, 0, 0}},
        {0xEE, {0, 0, 0x1C, 0x30, 0x60, 0x60, 0x7C, 0x60, 0x60, 0x60, 0x30, 0x1C, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(std::equal(c.rows, c.rows + 16, glyph(kFont8x16, 16, c.code))) << int(c.code);
}

TEST(BrowserFont, OwnLettersOverTheRomFramesAndBlocks) {
    // same compares the 14 rows of a code's glyph in the browser font with those in the ROM 8x14
    // font.
    auto same = [](uint8_t code) {
        return std::equal(glyph(kFont8x14, 14, code), glyph(kFont8x14, 14, code) + 14,
                          glyph(kBrowserFont8x14, 14, code));
    };
    // Frame, shade, block and space glyphs match the ROM, so boxes drawn with them line up as on
    // the ROM font; digits and letters differ.
    for (uint8_t code : {0xB3, 0xC4, 0xDA, 0xDB, 0xB0, 0x20}) EXPECT_TRUE(same(code)) << int(code);
    for (uint8_t code : {'0', 'A', 'Q', 'a'}) EXPECT_FALSE(same(code)) << code;
}

TEST(Splash, PaletteIsSixBitAndPictureUsesManyColours) {
    // There are 768 bytes, three components for each of 256 colours, and each component must fit
    // in six bits (below 64).
    EXPECT_TRUE(
        std::all_of(kSplashPalette, kSplashPalette + 768, [](uint8_t v) { return v < 64; }));
    // The set collects the distinct palette indices over the picture's 64000 bytes.
    const std::set<uint8_t> used(kSplashPicture, kSplashPicture + 64000);
    EXPECT_GT(used.size(), 100u);
    // Every colour the picture uses other than index 0 is lit.
    for (uint8_t index : used) {
        if (index == 0) continue;
        const uint8_t* rgb = kSplashPalette + index * 3;
        // A sum above zero means the colour is not black.
        EXPECT_GT(rgb[0] + rgb[1] + rgb[2], 0) << int(index);
    }
}

}  // namespace
}  // namespace qv
