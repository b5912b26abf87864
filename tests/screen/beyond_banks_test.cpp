// Placing characters code page 437 lacks in the two font banks: free codes only, the ninth
// column the VGA draws matching the glyph, the most used characters first, and the loaded
// banks drawing dim and bright cells in their own colours.
#include "screen/beyond_banks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/unifont.h"
#include "machine/renderer.h"

namespace qv {
namespace {

bool eighthColumnSet(char32_t c) {
    const uint8_t* rows = unifontGlyph(c);
    for (int y = 0; y < 16; ++y)
        if (rows[y] & 1) return true;
    return false;
}

// A Greek letter whose glyph has (or lacks) pixels in its eighth column.
char32_t greekWithEighthColumn(bool set) {
    for (char32_t c = 0x391; c <= 0x3C9; ++c)
        if (unifontGlyph(c) != nullptr && eighthColumnSet(c) == set) return c;
    return 0;
}

constexpr uint8_t kDim = 0x07, kBright = 0x0F;

TEST(BeyondBanks, TakesOnlyCodesNoCellOfTheBankShows) {
    BeyondNeeds needs;
    for (int code = 0; code < 256; ++code)
        if (code != 0x01 && code != 0xC4) needs.shows(static_cast<uint8_t>(code), kDim);
    needs.shows(0x01, kBright);  // a bright cell's code is still free for dim ones
    needs.needs(0x03BB, kDim);
    needs.needs(0x03BB, kBright);
    const BeyondBanks banks(needs);
    EXPECT_EQ(banks.codeOf(0x03BB, kDim), 0x01);
    EXPECT_EQ(banks.codeOf(0x03BB, 0x1F), banks.codeOf(0x03BB, kBright));  // bit 3 decides
    const uint8_t bright = banks.codeOf(0x03BB, kBright);
    EXPECT_NE(bright, 0x01);
    EXPECT_NE(bright, '?');
    // Never 00h (blank screen memory), ASCII or the frame characters the viewer's boxes use.
    EXPECT_TRUE(bright > 0 && (bright < 0x20 || bright > 0x7E)) << int(bright);
    EXPECT_FALSE(banks.overflowed());
    EXPECT_EQ(banks.codeOf(0x2200, kDim), '?');  // never asked for
}

TEST(BeyondBanks, LinesAndBlocksTakeTheCodesWhoseNinthColumnRepeats) {
    const char32_t letterSet = greekWithEighthColumn(true);
    const char32_t letterEmpty = greekWithEighthColumn(false);
    ASSERT_NE(letterSet, 0u);
    ASSERT_NE(letterEmpty, 0u);
    {
        BeyondNeeds needs;
        needs.needs(0x2501, kDim);  // heavy horizontal line
        needs.needs(letterSet, kDim);
        const BeyondBanks banks(needs);
        const uint8_t line = banks.codeOf(0x2501, kDim), letter = banks.codeOf(letterSet, kDim);
        EXPECT_TRUE(line >= 0xC0 && line <= 0xDF) << int(line);
        EXPECT_TRUE(letter < 0xC0 || letter > 0xDF) << int(letter);
    }
    // With only C0h-DFh free, a letter goes there only when its eighth column is empty.
    BeyondNeeds needs;
    for (int code = 0; code < 256; ++code)
        if (code < 0xC0 || code > 0xDF) needs.shows(static_cast<uint8_t>(code), kDim);
    needs.needs(letterSet, kDim);
    needs.needs(letterEmpty, kDim);
    const BeyondBanks banks(needs);
    EXPECT_EQ(banks.codeOf(letterSet, kDim), '?');
    const uint8_t code = banks.codeOf(letterEmpty, kDim);
    EXPECT_TRUE(code >= 0xC0 && code <= 0xDF) << int(code);
    EXPECT_TRUE(banks.overflowed());

    // With C0h-DFh all taken, a line still shows, from another code.
    BeyondNeeds full;
    for (int code = 0xC0; code <= 0xDF; ++code) full.shows(static_cast<uint8_t>(code), kDim);
    full.needs(0x2501, kDim);
    EXPECT_NE(BeyondBanks(full).codeOf(0x2501, kDim), '?');
}

TEST(BeyondBanks, MostUsedCharactersFirstWhenTheyDoNotAllFit) {
    BeyondNeeds needs;
    for (int code = 0; code < 256; ++code)
        if (code != 0x01) needs.shows(static_cast<uint8_t>(code), kBright);
    needs.needs(0x0394, kBright);
    for (int i = 0; i < 3; ++i) needs.needs(0x03BB, kBright);
    needs.needs(0xFFFF, kBright);  // no glyph: stays '?' and is no overflow by itself
    const BeyondBanks banks(needs);
    EXPECT_EQ(banks.codeOf(0x03BB, kBright), 0x01);
    EXPECT_EQ(banks.codeOf(0x0394, kBright), '?');
    EXPECT_TRUE(banks.overflowed());

    BeyondNeeds noGlyph;
    noGlyph.needs(0xFFFF, kDim);
    EXPECT_FALSE(BeyondBanks(noGlyph).overflowed());
    EXPECT_TRUE(BeyondBanks(noGlyph).empty());
}

// Loaded, a dim and a bright cell given the codes show the Unifont glyph in their own
// colours (bit 3 still brightens), and every other code keeps the font's glyph.
TEST(BeyondBanks, LoadedBanksDrawDimAndBrightCells) {
    Video v;
    v.setCursorVisible(false);
    std::vector<uint8_t> rom(v.font(), v.font() + 256 * 32);
    BeyondNeeds needs;
    needs.shows('A', kDim);
    needs.needs(0x03BB, kDim);
    needs.needs(0x03BB, kBright);
    const BeyondBanks banks(needs);
    banks.load(v);
    ASSERT_NE(v.secondFont(), nullptr);
    EXPECT_EQ(v.colorPlaneEnable(), 0x0F);
    const uint8_t* lambda = unifontGlyph(0x03BB);
    for (int attr : {kDim, kBright}) {
        const uint8_t code = banks.codeOf(0x03BB, static_cast<uint8_t>(attr));
        const uint8_t* bank = attr & 8 ? v.secondFont() : v.font();
        EXPECT_EQ(std::memcmp(bank + code * 32, lambda, 16), 0) << attr;
        EXPECT_EQ(std::memcmp(bank + 'A' * 32, rom.data() + 'A' * 32, 16), 0) << attr;
    }
    uint8_t* cells = v.textMemory();
    cells[0] = banks.codeOf(0x03BB, kDim);
    cells[1] = kDim;
    cells[2] = banks.codeOf(0x03BB, kBright);
    cells[3] = kBright;
    RgbImage img;
    renderScreen(v, 0, &img);
    uint32_t colors[16];
    textColors(v, colors);
    for (int cell = 0; cell < 2; ++cell)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool lit = (lambda[y] >> (7 - x)) & 1;
                const uint32_t want = lit ? colors[cell == 0 ? 7 : 15] : colors[0];
                ASSERT_EQ(img.at(cell * 9 + x, y), want) << cell << ": " << x << "," << y;
            }
}

}  // namespace
}  // namespace qv
