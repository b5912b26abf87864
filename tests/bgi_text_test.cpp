// Text output of the BGI: the 8x8 default font, sizes, direction, justification, clipping
// and the stroked fonts with their fallback.
#include "bgi_test_support.h"
#include "platform/bgi/hershey_font.h"
#include "platform/cp437.h"

namespace qv::testing {
namespace {

// The glyph of the ROM font as a picture in colour c.
std::vector<std::string> glyphPicture(uint8_t ch, char c) {
    // Row y of the picture comes from byte ch * 8 + y of the font, with bit 7 as the leftmost
    // column, so (0x80 >> x) tests column x; for x = 2 that is bit 0x20.
    std::vector<std::string> rows;
    for (int y = 0; y < 8; ++y) {
        std::string s;
        for (int x = 0; x < 8; ++x) s += kFont8x8[ch * 8 + y] & (0x80 >> x) ? c : '.';
        rows.push_back(s);
    }
    return rows;
}

// Each default-font character moves the current position 8 pixels right: from x = 16, "A" covers
// 16..23 and "B" covers 24..31, which leaves getx() at 32. textwidth gives 3 * 8 = 24 for three
// characters. The expected pictures use 'C' for colour 12.
TEST_F(BgiTest, DefaultFontTextAdvancesThePosition) {
    g.setcolor(12);
    g.moveto(16, 8);
    g.outtext("A");
    g.outtext("B");
    EXPECT_EQ(picture(16, 8, 8, 8), glyphPicture('A', 'C'));
    EXPECT_EQ(picture(24, 8, 8, 8), glyphPicture('B', 'C'));
    EXPECT_EQ(g.getx(), 32);
    EXPECT_EQ(g.textwidth("ABC"), 24);
}

TEST_F(BgiTest, DefaultFontSizeDirectionAndJustification) {
    // At size 2 each font pixel becomes a 2x2 block, so big pixel (x, y) must equal glyph pixel (x
    // / 2, y / 2). ASSERT stops at the first mismatch instead of reporting up to 256 of them.
    g.settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
    g.outtextxy(0, 0, "A");
    std::vector<std::string> big = picture(0, 0, 16, 16), glyph = glyphPicture('A', 'F');
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(big[y][x], glyph[y / 2][x / 2]) << x << "," << y;

    g.cleardevice();
    // turned[y][x] == glyph[x][7 - y]: the glyph's right column becomes the top row, and its top
    // row becomes the left column.
    g.settextstyle(bgi::DEFAULT_FONT, bgi::VERT_DIR, 1);
    g.outtextxy(100, 100, "A");  // turned a quarter counter-clockwise
    std::vector<std::string> turned = picture(100, 100, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(turned[y][x], glyph[x][7 - y]) << x << "," << y;

    g.cleardevice();
    g.settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 1);
    // With right and bottom justification, (200, 200) is the glyph's bottom right corner, so the
    // 8x8 glyph covers 192..199 on both axes.
    g.settextjustify(bgi::RIGHT_TEXT, bgi::BOTTOM_TEXT);
    g.outtextxy(200, 200, "A");
    EXPECT_EQ(picture(192, 192, 8, 8), glyphPicture('A', 'F'));
}

TEST_F(BgiTest, DefaultFontLeavesOutCharactersCrossingTheViewport) {
    // The viewport spans columns 0..19 with clipping on. "A" takes 0..7 and "B" takes 8..15, while
    // "C" would need 16..23, so all of it is left out.
    g.setviewport(0, 0, 19, 20, 1);
    g.outtextxy(0, 0, "ABC");  // C would cross the right edge at 19
    EXPECT_EQ(picture(8, 0, 8, 8), glyphPicture('B', 'F'));
    // The lit count must equal the set bits in the eight rows of A and B, so no pixel of C was
    // drawn.
    EXPECT_EQ(
        countColor(15), 0 + [] {
            int n = 0;
            for (uint8_t ch : {'A', 'B'})
                for (int i = 0; i < 8; ++i) n += __builtin_popcount(kFont8x8[ch * 8 + i]);
            return n;
        }());
}

TEST_F(BgiTest, StrokedFontDrawsInsideItsBox) {
    g.settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 4);
    ASSERT_EQ(g.graphresult(), bgi::grOk);
    int w = g.textwidth("Hello"), h = g.textheight("Hello");
    EXPECT_GT(w, 40);
    EXPECT_GT(h, 20);
    g.outtextxy(100, 100, "Hello");
    int inside = 0, outside = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            if (!g.getpixel(x, y)) continue;
            // Pixels down to half a text height below the box still count as inside.
            bool in = x >= 100 && x <= 100 + w && y >= 100 && y <= 100 + h + h / 2;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    // Every font number can be chosen.
    for (int f = bgi::TRIPLEX_FONT; f <= bgi::BOLD_FONT; ++f) {
        g.settextstyle(f, bgi::HORIZ_DIR, 1);
        EXPECT_EQ(g.graphresult(), bgi::grOk) << "font " << f;
    }
}

// This test runs without the fixture. The font directory does not exist, so selecting Gothic
// reports grFontNotFound. Text is still drawn and measured in the 8x8 font: pixel (2, 1) matches
// bit 0x20 of row 1 of 'A', and two characters measure 16.
TEST(BgiFonts, MissingFontFallsBackToTheDefaultFont) {
    Video video;
    Bgi g(video);
    g.setFontDirectory("/nonexistent");
    int driver = bgi::EGA, mode = bgi::EGAHI;
    g.initgraph(&driver, &mode, "");
    g.settextstyle(bgi::GOTHIC_FONT, bgi::HORIZ_DIR, 1);
    EXPECT_EQ(g.graphresult(), bgi::grFontNotFound);
    g.outtextxy(0, 0, "A");
    EXPECT_EQ(g.getpixel(2, 1), (kFont8x8['A' * 8 + 1] & 0x20) ? 15 : 0);
    EXPECT_EQ(g.textwidth("AB"), 16);
}

TEST(HersheyFont, ParsesStrokesAcrossWrappedLines) {
    HersheyFont font;
    // A space, then "!" split over two lines: margins -5..5, a stroke, pen up, a dot.
    ASSERT_TRUE(font.parse("12345  1JZ\n12345  6MWRFRT\n RRYQZ\n"));
    const HersheyFont::Glyph& bang = font.glyph('!');
    EXPECT_EQ(bang.left, -5);
    EXPECT_EQ(bang.right, 5);
    ASSERT_EQ(bang.strokes.size(), 2u);
    EXPECT_EQ(bang.strokes[0].size(), 2u);
    EXPECT_EQ(bang.strokes[1][0].x, 0);
    EXPECT_EQ(bang.strokes[1][0].y, 7);
    // A character with no glyph advances by the space's width.
    EXPECT_EQ(font.advance('~'), font.advance(' '));  // no glyph: the space's
    // Text not in the font format makes parse return false.
    EXPECT_FALSE(HersheyFont().parse("not a font"));
}

}  // namespace
}  // namespace qv::testing
