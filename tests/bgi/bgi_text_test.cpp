// Text output of the BGI: the 8x8 default font, sizes, direction, justification, clipping
// and the stroked fonts with their fallback.
#include <algorithm>
#include <string>

#include "data/fonts.h"
#include "support/bgi_test_support.h"

namespace qv::testing {
namespace {

// The glyph of the ROM font as a picture in colour c.
std::vector<std::string> glyphPicture(uint8_t ch, char c) {
    std::vector<std::string> rows;
    for (int y = 0; y < 8; ++y) {
        std::string s;
        for (int x = 0; x < 8; ++x) s += kFont8x8[ch * 8 + y] & (0x80 >> x) ? c : '.';
        rows.push_back(s);
    }
    return rows;
}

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
    g.settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
    g.outtextxy(0, 0, "A");
    std::vector<std::string> big = picture(0, 0, 16, 16), glyph = glyphPicture('A', 'F');
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(big[y][x], glyph[y / 2][x / 2]) << x << "," << y;

    g.cleardevice();
    g.settextstyle(bgi::DEFAULT_FONT, bgi::VERT_DIR, 1);
    g.outtextxy(100, 100, "A");  // turned a quarter counter-clockwise
    std::vector<std::string> turned = picture(100, 100, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(turned[y][x], glyph[x][7 - y]) << x << "," << y;

    g.cleardevice();
    g.settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 1);
    g.settextjustify(bgi::RIGHT_TEXT, bgi::BOTTOM_TEXT);
    g.outtextxy(200, 200, "A");
    EXPECT_EQ(picture(192, 192, 8, 8), glyphPicture('A', 'F'));
}

TEST_F(BgiTest, DefaultFontLeavesOutCharactersCrossingTheViewport) {
    g.setviewport(0, 0, 19, 20, 1);
    g.outtextxy(0, 0, "ABC");  // C would cross the right edge at 19
    EXPECT_EQ(picture(8, 0, 8, 8), glyphPicture('B', 'F'));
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

// Widths and heights are the fonts' own numbers scaled to the size and cut toward zero:
// "Above" in Triplex is 19+17+19+17+16 = 88 units, 58 pixels at size 2 (two thirds).
TEST_F(BgiTest, StrokedFontMetricsAreTheFontsOwn) {
    struct Case {
        int font, size;
        const char* text;
        int width, height;
    };
    const Case cases[] = {
        {bgi::TRIPLEX_FONT, 2, "Above", 58, 20},  // height (24 + 7) * 2 / 3
        {bgi::TRIPLEX_FONT, 4, "Above", 88, 31}, {bgi::SMALL_FONT, 4, "yes", 18, 9},
        {bgi::SMALL_FONT, 1, "yes", 10, 5},      {bgi::GOTHIC_FONT, 10, "A", 104, 128},
        {bgi::BOLD_FONT, 3, "Wi", 54, 45},
    };
    for (const Case& c : cases) {
        g.settextstyle(c.font, bgi::HORIZ_DIR, c.size);
        EXPECT_EQ(g.textwidth(c.text), c.width) << c.font << " " << c.size << " " << c.text;
        EXPECT_EQ(g.textheight(c.text), c.height) << c.font << " " << c.size;
    }
}

// Accented letters are the font's letter with a diacritic; codes without a glyph draw "?".
TEST_F(BgiTest, StrokedCodesPastAscii) {
    g.settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 4);
    EXPECT_EQ(g.textwidth("\x82"), g.textwidth("e"));
    g.outtextxy(10, 10, "e");
    const std::vector<std::string> plain = picture(0, 0, 40, 50);
    const int plainCount = countColor(15);
    g.cleardevice();
    g.outtextxy(10, 10, "\x82");  // e acute
    EXPECT_GT(countColor(15), plainCount);
    const std::vector<std::string> acute = picture(0, 0, 40, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 40; ++x)
            if (plain[y][x] != '.') {
                EXPECT_NE(acute[y][x], '.') << x << "," << y;
            }
    g.cleardevice();
    g.outtextxy(10, 10, "\xC9");
    const std::vector<std::string> box = picture(0, 0, 40, 50);
    g.cleardevice();
    g.outtextxy(10, 10, "?");
    EXPECT_EQ(picture(0, 0, 40, 50), box);
}

// The baseline lies the text's height below the given top; a vertical text's glyphs are
// the horizontal ones turned a quarter counter-clockwise.
TEST_F(BgiTest, StrokedGlyphsStandOnTheBaseline) {
    g.settextstyle(bgi::SIMPLEX_FONT, bgi::HORIZ_DIR, 4);
    g.outtextxy(10, 10, "I");  // one stroke from (0, 21) to (0, 0) units
    const int base = 10 + 35;
    for (int y = base - 21; y <= base; ++y) EXPECT_EQ(g.getpixel(10, y), 15) << y;
    EXPECT_EQ(g.getpixel(10, base + 1), 0);
    EXPECT_EQ(g.getpixel(10, base - 22), 0);
    EXPECT_EQ(countColor(15), 22);
    g.cleardevice();
    g.settextstyle(bgi::SIMPLEX_FONT, bgi::VERT_DIR, 4);
    g.outtextxy(10, 10, "I");  // box 35 wide, 4 (the advance) high
    for (int x = 45 - 21; x <= 45; ++x) EXPECT_EQ(g.getpixel(x, 14), 15) << x;
    EXPECT_EQ(countColor(15), 22);
}

// Where the capitals, the lower case and the descenders of our own Small, European and Bold
// designs reach, in pixels from the baseline at size 4: the heights their text shows on the
// terminal, where fills and lines drawn after the text expect it.
TEST_F(BgiTest, FittedFontsReachTheirHeights) {
    struct Case {
        int font;
        char c;
        int above, below;
    };
    const Case cases[] = {
        {bgi::SMALL_FONT, 'H', 6, 0},     {bgi::SMALL_FONT, 'x', 4, 0},
        {bgi::SMALL_FONT, 'g', 4, 2},     {bgi::EUROPEAN_FONT, 'H', 42, 0},
        {bgi::EUROPEAN_FONT, 'x', 30, 0}, {bgi::EUROPEAN_FONT, 'g', 30, 10},
        {bgi::BOLD_FONT, 'H', 40, 0},     {bgi::BOLD_FONT, 'x', 30, 0},
        {bgi::BOLD_FONT, 'g', 30, 11},
    };
    for (const Case& c : cases) {
        g.cleardevice();
        g.settextstyle(c.font, bgi::HORIZ_DIR, 4);
        g.outtextxy(20, 20, std::string(1, c.c));
        const int baseline = 20 + g.textheight("H");
        int top = Bgi::kHeight, bottom = -1;
        for (int y = 0; y < Bgi::kHeight; ++y)
            for (int x = 0; x < 200; ++x)
                if (g.getpixel(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
        EXPECT_EQ(baseline - top, c.above) << c.font << " " << c.c;
        EXPECT_EQ(bottom - baseline, c.below) << c.font << " " << c.c;
    }
}

// Bold letters are outlines that artists fill: every glyph encloses an inside, and a fill
// seeded inside a letter's stroke stays within the letter at every size, where an open or
// crossing contour would let it flood the screen.
class BoldFill : public BgiTest {
  protected:
    struct Box {
        int left = Bgi::kWidth, top = Bgi::kHeight, right = -1, bottom = -1;
    };

    int at(int x, int y) const { return video.graphicsMemory()[y * Bgi::kWidth + x]; }

    // The glyph in colour 15 with its top left at (20, 20), and the box of its pixels.
    Box draw(char c, int size) {
        g.cleardevice();
        g.settextstyle(bgi::BOLD_FONT, bgi::HORIZ_DIR, size);
        g.setcolor(15);
        g.outtextxy(20, 20, std::string(1, c));
        Box box;
        for (int y = 0; y < Bgi::kHeight; ++y)
            for (int x = 0; x < Bgi::kWidth; ++x)
                if (at(x, y) == 15) {
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                }
        return box;
    }

    int countIn(const Box& b, int color) const {
        int n = 0;
        for (int y = b.top; y <= b.bottom; ++y)
            for (int x = b.left; x <= b.right; ++x) n += at(x, y) == color;
        return n;
    }
};

TEST_F(BoldFill, EveryGlyphEnclosesAnInside) {
    for (int size : {4, 10})
        for (char c = 33; c < 127; ++c) {
            const Box b = draw(c, size);
            ASSERT_LE(b.left, b.right) << c;
            // Fill everything around the glyph up to a frame; what is left unlit and unfilled
            // inside the glyph's box is enclosed by its contours.
            g.rectangle(b.left - 2, b.top - 2, b.right + 2, b.bottom + 2);
            g.setfillstyle(bgi::SOLID_FILL, 1);
            g.floodfill(b.left - 1, b.top - 1, 15);
            EXPECT_GT(countIn(b, 0), 0) << c << " size " << size;
        }
}

TEST_F(BoldFill, AFillSeededInAStrokeStaysInTheLetter) {
    // Letters whose left side is a stroke at half their height: right of the first lit
    // pixels of that row lies the stroke's inside, where the fill is seeded.
    for (int size : {1, 4, 10})
        for (char c : std::string("ABDEFHKLMNOPRUW0bhkmnpr")) {
            const Box b = draw(c, size);
            const int y = (b.top + b.bottom) / 2;
            int x = b.left;
            while (at(x, y) != 15) ++x;
            while (at(x, y) == 15) ++x;
            g.setfillstyle(bgi::SOLID_FILL, 4);
            g.floodfill(x, y, 15);
            const Box around = {b.left - 1, b.top - 1, b.right + 1, b.bottom + 1};
            EXPECT_GT(countIn(b, 4), 0) << c << " size " << size;
            EXPECT_EQ(countIn(around, 4), countIn(b, 4)) << c << " size " << size;
        }
}

}  // namespace
}  // namespace qv::testing
