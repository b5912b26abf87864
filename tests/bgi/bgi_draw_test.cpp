// Pixel output of the BGI drawing calls, compared with small expected pictures.
#include <array>

#include "support/bgi_test_support.h"

namespace qv::testing {
namespace {

using Picture = std::vector<std::string>;

TEST_F(BgiTest, StartsInEgaModeWithDefaultPaletteAndReturnsToTextMode) {
    EXPECT_EQ(video.mode(), 0x10);
    const std::array<int, 16> ega = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(video.attributePalette(i), ega[i]);
    EXPECT_EQ(g.getcolor(), 15);
    g.closegraph();
    EXPECT_EQ(video.mode(), 3);
    EXPECT_TRUE(video.isText());
}

// A Video whose display code is set to 7 makes initgraph report a result other than grOk, and the
// screen stays in text mode.
TEST(BgiStart, FailsWithoutColourVga) {
    Video video;
    video.setDisplayCode(7);
    Bgi g(video);
    int driver = bgi::EGA, mode = bgi::EGAHI;
    g.initgraph(&driver, &mode, "");
    EXPECT_NE(g.graphresult(), bgi::grOk);
    EXPECT_TRUE(video.isText());
}

// Each row string holds one character per pixel, the hex digit of its colour or a dot for 0; a
// 20-pixel line shows where each 16-bit style pattern starts and where it repeats.
TEST_F(BgiTest, LineStylesAndThickness) {
    struct Case {
        int style;
        unsigned pattern;
        const char* row;
    };
    // USERBIT_LINE reads the given pattern from its top bit, so 0x8001 lights pixels 0 and 15,
    // then pixel 16 as the pattern starts again.
    const Case cases[] = {
        {bgi::SOLID_LINE, 0, "FFFFFFFFFFFFFFFFFFFF"},
        {bgi::DOTTED_LINE, 0, "..FF..FF..FF..FF..FF"},
        {bgi::CENTER_LINE, 0, "...FFFF...FFFFFF...F"},
        {bgi::DASHED_LINE, 0, "...FFFFF...FFFFF...F"},
        {bgi::USERBIT_LINE, 0x8001, "F..............FF..."},
    };
    for (const Case& c : cases) {
        g.cleardevice();
        g.setlinestyle(c.style, c.pattern, bgi::NORM_WIDTH);
        g.line(0, 0, 19, 0);
        EXPECT_EQ(picture(0, 0, 20, 1), Picture{c.row}) << "style " << c.style;
    }
    // A thick line widens by one pixel on each side across its direction but keeps its ends, so
    // the horizontal line covers columns 1 to 4 on rows 0 to 2 and the vertical one covers columns
    // 6 to 8.
    g.cleardevice();
    g.setcolor(2);
    g.setlinestyle(bgi::SOLID_LINE, 0, bgi::THICK_WIDTH);
    g.line(1, 1, 4, 1);
    g.line(7, 0, 7, 2);
    EXPECT_EQ(picture(0, 0, 9, 3), (Picture{".2222.222", ".2222.222", ".2222.222"}));
    g.setlinestyle(bgi::SOLID_LINE, 0, 2);  // not a thickness: refused, nothing changes
    EXPECT_EQ(g.graphresult(), bgi::grError);
    bgi::linesettingstype ls;
    g.getlinesettings(&ls);
    EXPECT_EQ(ls.thickness, bgi::THICK_WIDTH);
}

// The line from (0,0) to (4,2) lights (0,0), (1,1), (2,1), (3,2) and (4,2); the rectangle outlines
// columns 6 to 9 over rows 0 to 2.
TEST_F(BgiTest, DiagonalLineAndRectangle) {
    g.setcolor(1);
    g.line(0, 0, 4, 2);
    g.rectangle(6, 0, 9, 2);
    EXPECT_EQ(picture(0, 0, 10, 3), (Picture{"1.....1111", ".11...1..1", "...11.1111"}));
}

// XOR with colour 5 over white gives 15 ^ 5 = 10, shown as A; the corners read A rather than F, so
// each corner is drawn once and not once per side.
TEST_F(BgiTest, XorModeUndoesItselfAndKeepsRectangleCorners) {
    g.bar(0, 0, 9, 4);  // white
    g.setcolor(5);
    g.setwritemode(bgi::XOR_PUT);
    g.rectangle(1, 1, 5, 3);
    EXPECT_EQ(picture(0, 0, 7, 5),
              (Picture{"FFFFFFF", "FAAAAAF", "FAFFFAF", "FAAAAAF", "FFFFFFF"}));
    g.rectangle(1, 1, 5, 3);
    g.line(0, 0, 9, 4);
    g.line(0, 0, 9, 4);
    // Drawing the rectangle and the line a second time restores every pixel, so all 10 × 5 = 50
    // pixels of the bar are white again.
    EXPECT_EQ(countColor(15), 50);
    g.setwritemode(bgi::COPY_PUT);
    g.setcolor(5);
    // In COPY_PUT the line replaces the white under it with 5 instead of combining with it to make
    // A.
    g.line(0, 0, 2, 0);
    EXPECT_EQ(picture(0, 0, 3, 1), Picture{"555"});
}

// Coordinates are relative to the viewport corner (10,5). The line at y 1 lands on screen row 6
// and is clipped from x 7..30 down to columns 10 to 14, and putpixel(0,0) lands at (10,5), which
// is column 2 of a picture taken from (8,4).
TEST_F(BgiTest, ViewportMovesOriginAndClips) {
    g.setviewport(10, 5, 14, 7, 1);
    g.setcolor(4);
    g.line(-3, 1, 20, 1);
    g.putpixel(0, 0, 9);
    EXPECT_EQ(g.getpixel(0, 0), 9);
    EXPECT_EQ(picture(8, 4, 9, 5),
              (Picture{".........", "..9......", "..44444..", ".........", "........."}));
    g.setviewport(5, 5, 2, 2, 1);  // right before left: refused
    EXPECT_EQ(g.graphresult(), bgi::grError);
    bgi::viewporttype v;
    g.getviewsettings(&v);
    EXPECT_EQ(v.left, 10);
}

// Scanning every lit pixel gives the bounding box; sideways the full radius of 20 is kept,
// spanning columns 30 to 70, and only the vertical radius shrinks.
TEST_F(BgiTest, CircleIsCorrectedForEgaPixels) {
    g.circle(50, 50, 20);
    int top = 350, bottom = -1, left = 640, right = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (g.getpixel(x, y)) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    EXPECT_EQ(left, 30);
    EXPECT_EQ(right, 70);
    EXPECT_EQ(top, 50 - 15);  // 20 * 7750 / 10000 = 15.5, cut down
    EXPECT_EQ(bottom, 50 + 15);
}

// Angles start at three o'clock and grow counterclockwise, which is upward on a screen whose y
// grows downward; ellipse uses its radii as given, with no aspect correction.
TEST_F(BgiTest, ArcsRunCounterClockwiseFromThreeOClock) {
    g.ellipse(10, 10, 0, 90, 6, 6);  // upper right quarter only
    g.ellipse(30, 10, 90, 0, 6, 6);  // from twelve o'clock round to three: three quarters
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (g.getpixel(x, y)) {
                EXPECT_TRUE(x >= 10 && y <= 10) << x << "," << y;
            }
    // The second arc reaches nine o'clock at (24,10) and six o'clock at (30,16) in the default
    // colour 15.
    EXPECT_EQ(g.getpixel(24, 10), 15);
    EXPECT_EQ(g.getpixel(30, 16), 15);
    int upperRight = 0, lowerRight = 0;
    for (int y = 3; y <= 17; ++y)
        for (int x = 31; x <= 37; ++x) (y < 10 ? upperRight : lowerRight) += g.getpixel(x, y) != 0;
    EXPECT_EQ(upperRight, 0);  // the quarter from 0 to 90 degrees is left out
    EXPECT_GT(lowerRight, 5);
    // getarccoords reports the last arc drawn: it starts at 90 degrees at (30, 10 − 6) and ends at
    // 0 degrees at (36, 10).
    bgi::arccoordstype ac;
    g.getarccoords(&ac);
    EXPECT_EQ(ac.xstart, 30);
    EXPECT_EQ(ac.ystart, 4);
    EXPECT_EQ(ac.xend, 36);
    EXPECT_EQ(ac.yend, 10);
}

// fillellipse outlines in the drawing colour 1 and fills with 2; radii 4 and 2 around (5,3) span
// columns 1 to 9 and rows 1 to 5.
TEST_F(BgiTest, FilledEllipse) {
    g.setcolor(1);
    g.setfillstyle(bgi::SOLID_FILL, 2);
    g.fillellipse(5, 3, 4, 2);
    EXPECT_EQ(picture(0, 0, 11, 7), (Picture{
                                        "...........",
                                        "...11111...",
                                        "..1222221..",
                                        ".122222221.",
                                        "..1222221..",
                                        "...11111...",
                                        "...........",
                                    }));
}

// From 0 to 90 degrees the slice is the upper right quarter, so its straight edges run from the
// centre (1,6) right to column 8 and up to row 1.
TEST_F(BgiTest, PieSlice) {
    g.setcolor(1);
    g.setfillstyle(bgi::SOLID_FILL, 2);
    g.pieslice(1, 6, 0, 90, 7);  // radius 7, vertical radius 5
    EXPECT_EQ(picture(0, 0, 10, 8), (Picture{
                                        "..........",
                                        ".111......",
                                        ".12211....",
                                        ".122221...",
                                        ".1222221..",
                                        ".12222221.",
                                        ".11111111.",
                                        "..........",
                                    }));
}

// Only the upper left triangle fills, 6 + 4 + 3 + 2 = 15 pixels of colour 2 on rows 1 to 4.
TEST_F(BgiTest, FloodFillStopsAtBorderAndViewport) {
    g.setcolor(4);
    g.rectangle(0, 0, 8, 6);
    g.line(0, 6, 8, 0);  // a diagonal halves the box; the fill must not leak through it
    g.setfillstyle(bgi::SOLID_FILL, 2);
    g.floodfill(1, 1, 4);
    EXPECT_EQ(picture(0, 0, 10, 7), (Picture{
                                        "444444444.",
                                        "422222244.",
                                        "4222244.4.",
                                        "42224...4.",
                                        "4224....4.",
                                        "444.....4.",
                                        "444444444.",
                                    }));
    g.floodfill(0, 0, 4);  // on the border: nothing
    // The clipping viewport is 10 × 5 = 50 pixels; filling its empty inside paints every one of
    // them, which gives the 15 + 50 below.
    g.setviewport(20, 20, 29, 24, 1);
    g.floodfill(3, 3, 4);  // an open area ends at the viewport
    EXPECT_EQ(countColor(2), 15 + 50);
    // The point (-1,0) lies just left of the viewport and still reads 0.
    EXPECT_EQ(g.getpixel(-1, 0), 0);
}

// The fill must cover the whole inside even where its own pattern paints pixels in the border
// colour, so those freshly painted pixels must not stop it.
TEST_F(BgiTest, FloodFillWithPatternOfTheBorderColour) {
    g.setcolor(1);
    g.rectangle(0, 0, 17, 9);
    g.setfillstyle(bgi::XHATCH_FILL, 1);  // fills partly in the border colour itself
    g.floodfill(5, 5, 1);
    // Inside, every pixel follows the cross hatch: colour 1 where its bit is set, else 0.
    const uint8_t hatch[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    // The hatch is aligned to the screen, not to the seed point: at (1,1) the row is hatch[1] =
    // 0x42, and bit 7 − 1 = 6 is set, so the pixel is 1.
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 17; ++x)
            EXPECT_EQ(g.getpixel(x, y), (hatch[y & 7] >> (7 - (x & 7))) & 1) << x << "," << y;
}

// Pixel (x,y) takes bit 7 − (x & 7) of pattern row y & 7; a set bit gives the fill colour, and a
// clear bit gives 0 even over the colour-9 bar underneath.
TEST_F(BgiTest, FillPatternsAreScreenAlignedAndOpaque) {
    const uint8_t patterns[12][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
        {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
        {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
        {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
        {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
        {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
        {0x80, 0, 0x08, 0, 0x80, 0, 0x08, 0},
        {0x88, 0, 0x22, 0, 0x88, 0, 0x22, 0},
    };
    const uint8_t user[8] = {0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF};
    for (int p = 0; p <= bgi::USER_FILL; ++p) {
        g.setcolor(9);
        g.bar(0, 0, 20, 20);  // the pattern's clear bits must overwrite this
        if (p == bgi::USER_FILL)
            g.setfillpattern(user, 6);
        else
            g.setfillstyle(p, 6);
        // The bar starts at column 3 and row 5, not on a multiple of 8, so a pattern aligned to
        // the bar's corner rather than the screen would fail the check.
        g.bar(3, 5, 18, 12);
        const uint8_t* rows = p == bgi::USER_FILL ? user : patterns[p];
        for (int y = 5; y <= 12; ++y)
            for (int x = 3; x <= 18; ++x)
                ASSERT_EQ(g.getpixel(x, y), (rows[y & 7] >> (7 - (x & 7))) & 1 ? 6 : 0)
                    << "pattern " << p << " at " << x << "," << y;
    }
    // USER_FILL chosen through setfillstyle is refused with grError; its rows come only from
    // setfillpattern.
    g.setfillstyle(bgi::USER_FILL, 3);
    EXPECT_EQ(g.graphresult(), bgi::grError);
}

TEST_F(BgiTest, FilledPolygonWithOutline) {
    g.setcolor(1);
    g.setfillstyle(bgi::SOLID_FILL, 2);
    const bgi::pointtype tri[] = {{1, 1}, {7, 1}, {1, 7}};
    g.fillpoly(3, tri);
    EXPECT_EQ(picture(0, 0, 9, 9), (Picture{
                                       ".........",
                                       ".1111111.",
                                       ".122221..",
                                       ".12221...",
                                       ".1221....",
                                       ".121.....",
                                       ".11......",
                                       ".1.......",
                                       ".........",
                                   }));
}

// Each pixel (x,y) of the 12 × 3 block gets (x + 5y) & 15, so the colours vary along rows and
// between rows.
TEST_F(BgiTest, ImageRoundTripInEveryPutMode) {
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 3; ++y) g.putpixel(x, y, (x + y * 5) & 15);
    // For this small block imagesize agrees with imageBytes, and getimage refuses a buffer that is
    // one byte short.
    std::vector<uint8_t> block(g.imagesize(0, 0, 11, 2));
    ASSERT_EQ(block.size(), g.imageBytes(0, 0, 11, 2));
    ASSERT_TRUE(g.getimage(0, 0, 11, 2, block.data(), block.size()));
    EXPECT_FALSE(g.getimage(0, 0, 11, 2, block.data(), block.size() - 1));
    struct Case {
        int op;
        int (*combine)(int screen, int image);
    };
    const Case cases[] = {
        {bgi::COPY_PUT, [](int, int i) { return i; }},
        {bgi::XOR_PUT, [](int s, int i) { return s ^ i; }},
        {bgi::OR_PUT, [](int s, int i) { return s | i; }},
        {bgi::AND_PUT, [](int s, int i) { return s & i; }},
        {bgi::NOT_PUT, [](int, int i) { return ~i & 15; }},
    };
    // Before each paste the area is reset to 10, and every pixel is checked against its combine
    // rule; for example XOR of 10 with image colour 3 gives 9.
    for (const Case& c : cases) {
        g.setfillstyle(bgi::SOLID_FILL, 10);
        g.bar(100, 100, 120, 110);
        g.putimage(101, 102, block.data(), block.size(), c.op);
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 3; ++y)
                ASSERT_EQ(g.getpixel(101 + x, 102 + y), c.combine(10, (x + y * 5) & 15))
                    << "op " << c.op;
        // Columns 100 and 113 sit just outside the 12 pixels pasted at 101 to 112, so they keep
        // colour 10.
        EXPECT_EQ(g.getpixel(100, 102), 10);
        EXPECT_EQ(g.getpixel(113, 102), 10);
    }
    // A whole screen does not fit the classic 16-bit size, but the block still holds it.
    EXPECT_EQ(g.imagesize(0, 0, 639, 349), 0xFFFFu);
    // That is 4 header bytes plus 350 rows of 4 planes of 640 / 8 = 80 bytes each, 112004 in all.
    EXPECT_EQ(g.imageBytes(0, 0, 639, 349), 4u + 350 * 4 * 80);
    // A block whose header claims more than its size is refused.
    block[2] = 200;
    g.putimage(0, 0, block.data(), block.size(), bgi::COPY_PUT);
    EXPECT_EQ(g.graphresult(), bgi::grError);
}

// setpalette writes one attribute palette entry; setallpalette then brings back the defaults, so
// entry 3 returns to 3.
TEST_F(BgiTest, PaletteCalls) {
    g.setpalette(3, 0x3F);
    EXPECT_EQ(video.attributePalette(3), 0x3F);
    bgi::palettetype p = Bgi::getdefaultpalette();
    p.colors[0] = 9;
    p.colors[1] = -1;  // left as it is
    // Entry 1 holds 33 when setallpalette runs, and its −1 in the palette keeps that value.
    g.setpalette(1, 33);
    g.setallpalette(p);
    EXPECT_EQ(video.attributePalette(0), 9);
    EXPECT_EQ(video.attributePalette(1), 33);
    EXPECT_EQ(video.attributePalette(3), 3);
    // Only the 16 entries 0 to 15 exist, so index 16 is refused with grError.
    g.setpalette(16, 1);
    EXPECT_EQ(g.graphresult(), bgi::grError);
}

}  // namespace
}  // namespace qv::testing
