// Command-line syntax the format allows beyond "!" lines, the text window, and level 1:
// buttons drawn pixel by pixel, icons looked up beside the file, text regions, and the
// viewport and reset rules around them. Pixel positions of buttons are those measured on
// the classic terminal's screenshots.
#include <filesystem>

#include "data/fonts.h"
#include "formats/rip/rip_icons.h"
#include "support/rip_test_support.h"
#include "support/run_program.h"

namespace qv::testing {
namespace {

// A |1B style: plain button, bevel 3, label colours 15 on 0, bright 15, dark 8, the
// surface, corner colour 7, and the flags given.
std::string style(const std::string& flags4, const std::string& flags2 = "00",
                  const std::string& surface = "05", const std::string& size = "0000") {
    return "|1B" + size + "02" + flags4 + "030F000F08" + surface + "00" + flags2 + "0E07000000";
}

// The 8x8 glyph drawn at (x, y) in the colour, its clear pixels not.
bool glyphAt(Bgi& bgi, uint8_t ch, int x, int y, int color) {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            bool set = kFont8x8[ch * 8 + r] & (0x80 >> c);
            if (set && bgi.getpixel(x + c, y + r) != color) return false;
        }
    return true;
}

TEST_F(RipTest, CommandLinesStartWithBangCtrlAOrCtrlB) {
    run("\x01|c01|L00000A00\r\n\x02|c02|L00010A01\r\n!|c03|L00020A02\r\n");
    EXPECT_EQ(bgi.getpixel(5, 0), 1);
    EXPECT_EQ(bgi.getpixel(5, 1), 2);
    EXPECT_EQ(bgi.getpixel(5, 2), 3);
    // Text before ^B goes to the text window; the rest of the line is commands.
    bgi.cleardevice();
    run("ab\x02|c01|@1010hi\r\n");
    EXPECT_TRUE(glyphAt(bgi, 'a', 0, 0, 7));
    EXPECT_TRUE(glyphAt(bgi, 'b', 8, 0, 7));
    EXPECT_TRUE(glyphAt(bgi, 'h', 36, 36, 1));
    // A "!" that no "|" follows is text.
    bgi.cleardevice();
    run("!x\r\n");
    EXPECT_TRUE(glyphAt(bgi, '!', 0, 0, 7));
    EXPECT_TRUE(glyphAt(bgi, 'x', 8, 0, 7));
}

TEST_F(RipTest, BangInsideTextAndEscapes) {
    run("!|c01|@0000LD!|c0E|L00100A10\r\n");
    EXPECT_TRUE(glyphAt(bgi, '!', 16, 0, 1));
    EXPECT_EQ(bgi.getpixel(5, 36), 14);  // the command after the text ran
    bgi.cleardevice();
    run("!|c0F|@0000a\\|b\\\\c\r\n");
    EXPECT_TRUE(glyphAt(bgi, '|', 8, 0, 15));
    EXPECT_TRUE(glyphAt(bgi, '\\', 24, 0, 15));
    bgi.cleardevice();
    run("!|c0F|@0000a\\\\\\\r\nb\r\n");  // an escaped backslash, then a continuation
    EXPECT_TRUE(glyphAt(bgi, '\\', 8, 0, 15));
    EXPECT_TRUE(glyphAt(bgi, 'b', 16, 0, 15));
}

TEST_F(RipTest, ShortAndMissingLastFields) {
    run("!|S010\r\n!|=0000001\r\n!|a03B\r\n!|c0C|L00000A00\r\n");
    bgi::fillsettingstype fs;
    bgi.getfillsettings(&fs);
    EXPECT_EQ(fs.pattern, 1);
    EXPECT_EQ(fs.color, 0);
    bgi::linesettingstype ls;
    bgi.getlinesettings(&ls);
    EXPECT_EQ(ls.thickness, 1);
    bgi::palettetype pal;
    bgi.getpalette(&pal);
    EXPECT_EQ(pal.colors[3], 11);
    EXPECT_EQ(bgi.getpixel(5, 0), 12);  // the line after them still ran
    // A text region without its reserved field, then a line in it.
    bgi.cleardevice();
    run("!|1T0010AAAA\r\n!|1t0Hi\r\n!|1E\r\n");
    EXPECT_TRUE(glyphAt(bgi, 'H', 0, 36, 12));
    // Mouse regions with long host strings draw nothing and the next command runs.
    bgi.cleardevice();
    run("!|1M00000A0A0A0A1000000W|c02|L00000A00\r\n");
    EXPECT_EQ(countColor(2), 11);
    EXPECT_EQ(countColor(15), 0);
}

TEST_F(RipTest, EmptyAndUnknownCommandsArePassedOver) {
    run("!||c01|0E|$SAVEALL$|9\x1b"
        "00000000<>|L00000A00\r\n");
    EXPECT_EQ(countColor(1), 11);
}

// "ESC [ 1 !" makes command lines text until "ESC [ 2 !".
TEST_F(RipTest, CommandLinesCanBeTurnedOff) {
    run("\x1b[1!\r\n!|c01|L00100A10\r\n\x1b[2!\r\n!|c02|L00200A20\r\n");
    EXPECT_EQ(countColor(1), 0);
    EXPECT_TRUE(glyphAt(bgi, '!', 0, 8, 7));
    EXPECT_EQ(countColor(2), 11);
}

TEST_F(RipTest, NothingAfterCtrlZIsRead) {
    run("!|L00000A00\x1ASAUCE00\r\n!|L00100A10\r\n");
    EXPECT_EQ(bgi.getpixel(5, 0), 15);
    EXPECT_EQ(bgi.getpixel(5, 36), 0);
    EXPECT_EQ(countColor(15), 11);
}

// Raw text is light grey on black whatever the drawing and fill colours: the terminal's
// screenshots of the time show it so. The cells are opaque, so the text covers what was
// drawn under it. (The reference renderer draws no raw text, so it differs there.)
TEST_F(RipTest, TextWindowDrawsLightGreyOnBlack) {
    run("!|c0E|S010C|B0000HR9P\r\nHi");
    EXPECT_TRUE(glyphAt(bgi, 'H', 0, 0, 7));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const int c = bgi.getpixel(x, y);
            EXPECT_TRUE(c == 7 || c == 0) << x << "," << y;
        }
    EXPECT_EQ(bgi.getpixel(20, 4), 12);  // beyond the text, the bar
}

TEST_F(RipTest, TextWindowTakesRawText) {
    run("!|w0010271610\r\nHi\r\nthere\r\n");  // rows 36-42 of 8x8 cells
    EXPECT_TRUE(glyphAt(bgi, 'H', 0, 288, 7));
    EXPECT_TRUE(glyphAt(bgi, 't', 0, 296, 7));
    EXPECT_EQ(countColor(7) > 0, true);
    // Disabled: raw text is dropped.
    bgi.cleardevice();
    run("!|w0000000000\r\nHi\r\n");
    EXPECT_EQ(countColor(7), 0);
    // |g moves the cursor in the window, |e clears it to colour 0.
    bgi.cleardevice();
    run("!|w0010271610|g0201\r\nX\r\n");
    EXPECT_TRUE(glyphAt(bgi, 'X', 16, 296, 7));
    run("!|e\r\n");
    EXPECT_EQ(countColor(7), 0);
    // A window of 2 x 2 cells: wrapping scrolls it up; without wrapping text is cut.
    bgi.cleardevice();
    run("!|w0000010110\r\nabcde");
    EXPECT_TRUE(glyphAt(bgi, 'c', 0, 0, 7));
    EXPECT_TRUE(glyphAt(bgi, 'd', 8, 0, 7));
    EXPECT_TRUE(glyphAt(bgi, 'e', 0, 8, 7));
    bgi.cleardevice();
    run("!|w0000010100\r\nabc");
    EXPECT_TRUE(glyphAt(bgi, 'b', 8, 0, 7));
    EXPECT_EQ(countColor(7), [] {
        int n = 0;
        for (uint8_t ch : {'a', 'b'})
            for (int i = 0; i < 8; ++i) n += __builtin_popcount(kFont8x8[ch * 8 + i]);
        return n;
    }());
}

// A bevel of 3 and a recess around (10,190)-(101,209), a sunken (334,118)-(425,137) and a
// chisel (10,154)-(101,173), each as the classic terminal drew them.
TEST_F(RipTest, ButtonEdgesPixelByPixel) {
    run(std::string("!") + style("00LS") + "|1U0A5A2T5T0000<><>\r\n");  // plain + bevel + recess
    EXPECT_EQ(bgi.getpixel(50, 200), 5);
    for (auto [x, y] : {std::pair{6, 195}, {104, 195}, {50, 186}, {50, 212}})
        EXPECT_EQ(bgi.getpixel(x, y), 0) << x << "," << y;
    for (auto [x, y] : {std::pair{50, 185}, {5, 195}}) EXPECT_EQ(bgi.getpixel(x, y), 8);
    for (auto [x, y] : {std::pair{105, 195}, {50, 213}}) EXPECT_EQ(bgi.getpixel(x, y), 15);
    for (auto [x, y] : {std::pair{5, 185}, {105, 185}, {5, 213}, {105, 213}, {9, 189}})
        EXPECT_EQ(bgi.getpixel(x, y), 7) << x << "," << y;
    EXPECT_EQ(bgi.getpixel(50, 187), 15);  // the bevel's top edge
    EXPECT_EQ(bgi.getpixel(50, 211), 8);   // and its bottom

    bgi.cleardevice();
    run(std::string("!") + style("0PHC") + "|1U9A3ABT3T0000<><>\r\n");  // plain + sunken, no bevel
    EXPECT_EQ(bgi.getpixel(340, 118), 8);
    EXPECT_EQ(bgi.getpixel(334, 125), 8);
    EXPECT_EQ(bgi.getpixel(424, 125), 15);
    EXPECT_EQ(bgi.getpixel(340, 136), 15);
    for (auto [x, y] : {std::pair{334, 118}, {424, 118}, {334, 136}, {424, 136}})
        EXPECT_EQ(bgi.getpixel(x, y), 7);
    EXPECT_EQ(bgi.getpixel(380, 127), 5);

    bgi.cleardevice();
    run(std::string("!") + style("007C") + "|1U0A4A2T4T0000<><>\r\n");  // plain + chisel
    for (auto [x, y] : {std::pair{50, 156}, {13, 160}, {97, 156}, {13, 170}})
        EXPECT_EQ(bgi.getpixel(x, y), 8) << x << "," << y;
    for (auto [x, y] : {std::pair{50, 170}, {97, 160}, {14, 157}})
        EXPECT_EQ(bgi.getpixel(x, y), 15) << x << "," << y;
}

// Art files draw ridges as plain buttons with zero-width or reversed corners: the corners
// are put in order and the face keeps at least one pixel, inside its bevel.
TEST_F(RipTest, ThinAndReversedPlainButtonsKeepTheirFace) {
    run(std::string("!") + style("00LC") + "|1UCF0ACF1S0000<><>\r\n");  // (447,10)-(447,64)
    EXPECT_EQ(bgi.getpixel(447, 30), 5);
    EXPECT_EQ(bgi.getpixel(446, 30), 15);
    EXPECT_EQ(bgi.getpixel(448, 30), 8);
    run(std::string("!") + style("00LC") + "|1UB30JB20G0000<><>\r\n");  // (399,19)-(398,16)
    for (int y = 16; y <= 18; ++y) EXPECT_EQ(bgi.getpixel(398, y), 5) << y;
    EXPECT_EQ(bgi.getpixel(399, 17), 8);
}

TEST_F(RipTest, ButtonLabelHotkeyAndSelection) {
    // Plain + bevel + drop shadow + mouse + underline; "Plain" with hotkey P at
    // (10,10)-(101,29): the label's cell top at y 16, centred at x 35, underline on row 25.
    run(std::string("!") + style("02ZK") + "|1U0A0A2T0T2800<>Plain<>\r\n");
    EXPECT_TRUE(glyphAt(bgi, 'P', 35, 16, 15));
    EXPECT_EQ(bgi.getpixel(35, 25), 14);
    EXPECT_EQ(bgi.getpixel(41, 25), 14);
    EXPECT_EQ(bgi.getpixel(42, 25), 5);
    EXPECT_EQ(bgi.getpixel(36, 26), 0);  // the underline's shadow
    // A selected radio button is inverted with its bevel; a selected plain one is not.
    bgi.cleardevice();
    run(std::string("!") + style("0D8G") + "|1U0A0A2T0T0010<><>\r\n");
    EXPECT_EQ(bgi.getpixel(50, 20), 5 ^ 15);
    EXPECT_EQ(bgi.getpixel(50, 8), 15 ^ 15);
    bgi.cleardevice();
    run(std::string("!") + style("00LC") + "|1U0A0A2T0T0010<><>\r\n");
    EXPECT_EQ(bgi.getpixel(50, 20), 5);
    // No button kind: nothing is drawn.
    bgi.cleardevice();
    run(std::string("!") + style("00E8") + "|1U0A0A2T0T0000<>None<>\r\n");
    EXPECT_EQ(countColor(0), Bgi::kWidth * Bgi::kHeight);
}

// The pixels of one colour on the screen, as (x, y) pairs.
std::vector<std::pair<int, int>> pixelsOf(Bgi& bgi, int color) {
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y < Bgi::kHeight; ++y)
        for (int x = 0; x < Bgi::kWidth; ++x)
            if (bgi.getpixel(x, y) == color) found.push_back({x, y});
    return found;
}

// Left and right labels where the classic terminal's screenshot puts them: "Left" and
// "Right" (with a descender, which sits two rows lower) beside (314,226)-(547,261) in
// Triplex size 2. Beside a clipboard button the label is level with the centred position,
// and a row higher when the button is bevelled.
TEST_F(RipTest, SideLabelsSitWhereTheTerminalPutsThem) {
    struct Case {
        const char* setup;
        const char* button;
        const char* label;
        int x, y;
    };
    const Case cases[] = {
        {"", "|1B00000101EQ030E000F080500000B07000000|1U8Q6AAQ7A0000<>Left<>L", "Left", 264, 231},
        {"", "|1B00000301EQ030E000F080500000B07000000|1UDA6AF87A0000<>Right<>R", "Right", 558, 233},
        // A 20 x 36 clipboard image at (100,100): the centred cell top is 100 + 10 - 6.
        {"|1C00000J0Z0", "|1B0000030001000E000F080500000B07000000|1U2S2S00000000<>Icon<>", "Icon",
         127, 104},
        {"|1C00000J0Z0", "|1B00000300E9030E000F080500000B07000000|1U2S2S00000000<>Icon<>", "Icon",
         130, 103},
    };
    for (const Case& c : cases) {
        bgi.graphdefaults();
        bgi.cleardevice();
        run(std::string("!|Y01000200") + c.setup + c.button + "\r\n");
        const auto drawn = pixelsOf(bgi, 14);
        bgi.graphdefaults();
        bgi.cleardevice();
        bgi.settextstyle(1, bgi::HORIZ_DIR, 2);
        bgi.setcolor(14);
        bgi.outtextxy(c.x, c.y, c.label);
        EXPECT_EQ(drawn, pixelsOf(bgi, 14)) << c.label << " " << c.button;
    }
}

TEST_F(RipTest, AutostampFillsTheClipboardAndMakesClipboardButtons) {
    run(std::string("!") + style("00N4") + "|1U0A8A2T8T0000<><>|1U3A0A00000000<><>\r\n");
    const std::vector<uint8_t>& clip = interpreter->clipboard();
    ASSERT_GE(clip.size(), 4u);
    EXPECT_EQ(clip[0] | clip[1] << 8, 96);  // 97 x 25: base and bevel
    EXPECT_EQ(clip[2] | clip[3] << 8, 24);
    // The second button pastes the stamp, bevel included, at its corner.
    EXPECT_EQ(bgi.getpixel(118 + 50, 10 + 12), 5);
    EXPECT_EQ(bgi.getpixel(118, 10), 7);
    EXPECT_EQ(bgi.getpixel(118 + 97, 10), 0);
}

// |1G copies screen rows whatever the viewport.
TEST_F(RipTest, CopyRegionUsesScreenCoordinates) {
    run("!|v0A0AHR9P|S0104|B00000505|1G0A0A0F0F0010\r\n");
    bgi.setviewport(0, 0, Bgi::kWidth - 1, Bgi::kHeight - 1, 1);
    EXPECT_EQ(bgi.getpixel(12, 38), 4);
    EXPECT_EQ(bgi.getpixel(22, 48), 0);
}

TEST_F(RipTest, ViewportOfZerosAndResetWindows) {
    run(std::string("!|v00000000|") + style("00LS").substr(1) + "|1U0A0A2T0T0000<><>\r\n");
    EXPECT_EQ(countColor(0), Bgi::kWidth * Bgi::kHeight);
    // |* restores the palette, clears the clipboard and keeps the drawing colour.
    run("!|c04|a010K|1C00000A0A0|*|1P00000000|L00000A00\r\n");
    bgi::palettetype pal;
    bgi.getpalette(&pal);
    EXPECT_EQ(pal.colors[1], 1);
    EXPECT_TRUE(interpreter->clipboard().empty());
    EXPECT_EQ(bgi.getpixel(5, 0), 4);
    EXPECT_EQ(countColor(4), 11);
}

// Icons: beside the file, then in its icons folder, then in the user's icon folder, names
// without regard to case and ".ICN" added when there is no extension; a missing icon draws
// nothing.
TEST_F(RipTest, IconsAreLookedUpBesideTheFile) {
    const std::string dir = test::makeTempDir();
    // 2 x 1: pixel values 9 and 6 (planes 8, 4, 2, 1 of each row in turn).
    const std::string icon = std::string("\x01\x00\x00\x00", 4) + "\x80\x40\x40\x80" + "xx";
    test::writeFile(dir + "/meow.icn", icon);
    std::filesystem::create_directory(dir + "/Icons");
    test::writeFile(dir + "/Icons/DEEP.ICN", icon);
    const std::string userDir = test::makeTempDir();
    test::writeFile(userDir + "/Far.Icn", icon);
    auto draw = [&](const std::string& bytes) {
        input = std::make_unique<MemoryInput>(bytes);
        interpreter = std::make_unique<RipInterpreter>(bgi, *input, pacing, program.ripColor, 0);
        interpreter->setIconDirectories(ripIconDirectories(dir, userDir));
        interpreter->run();
    };
    draw("!|1I0A0A00110MEOW\r\n");
    EXPECT_EQ(bgi.getpixel(10, 10), 9);
    EXPECT_EQ(bgi.getpixel(11, 10), 6);
    EXPECT_EQ(interpreter->clipboard().size(), 4u + 4u);  // the clipboard flag
    draw("!|1I101000010deep.icn\r\n!|1I202000010missing\r\n!|1I0B0B01010../meow\r\n");
    EXPECT_EQ(bgi.getpixel(36, 36), 9);
    EXPECT_EQ(bgi.getpixel(72, 72), 0);
    EXPECT_EQ(bgi.getpixel(11, 11), 0);  // a name with a path is refused
    draw("!|1I303000010FAR\r\n");
    EXPECT_EQ(bgi.getpixel(108, 108), 9);
    // An icon button takes the icon's size.
    bgi.cleardevice();
    draw(std::string("!") + style("00HS") + "|1U0A0AZZZZ0000MEOW<><>\r\n");
    EXPECT_EQ(bgi.getpixel(10, 10), 9);
    EXPECT_EQ(bgi.getpixel(12, 10), 8);  // the bevel's right edge, right after the icon
    // A selected hot icon radio button: the .HIC picture, or the icon inverted without one.
    const std::string selected = std::string("!") + style("0FWG") + "|1U0A1400000010MEOW<><>\r\n";
    draw(selected);
    EXPECT_EQ(bgi.getpixel(10, 40), 9 ^ 15);
    EXPECT_EQ(bgi.getpixel(11, 40), 6 ^ 15);
    test::writeFile(dir + "/MEOW.HIC", std::string("\x01\x00\x00\x00\x00\x00\x40\x80", 8));
    draw(selected);
    EXPECT_EQ(bgi.getpixel(10, 40), 1);
    EXPECT_EQ(bgi.getpixel(11, 40), 2);
    // |1W keeps the clipboard under a name for this viewing; nothing is written.
    bgi.cleardevice();
    draw("!|S0103|B00000101|1C000001010|1W0SAVED.ICN|1I141400010saved\r\n");
    EXPECT_EQ(bgi.getpixel(41, 41), 3);
    EXPECT_FALSE(std::filesystem::exists(dir + "/SAVED.ICN"));
    std::filesystem::remove_all(dir);
}

TEST_F(RipTest, TextRegionLinesAndJustification) {
    run("!|1T0A0A5A0Q00|1t0ab c|1t1ab c|1t0dropped\r\n!|1E\r\n!|1t0after\r\n");
    EXPECT_TRUE(glyphAt(bgi, 'a', 10, 10, 15));
    EXPECT_TRUE(glyphAt(bgi, 'a', 10, 18, 15));
    // Justified: "c" ends at the region's right edge (190).
    EXPECT_TRUE(glyphAt(bgi, 'c', 183, 18, 15));
    // The third line would end below the region (y 26) and the line after |1E has no region.
    EXPECT_EQ(countColor(15), [] {
        int n = 0;
        for (uint8_t ch : {'a', 'b', 'c', 'a', 'b', 'c'})
            for (int i = 0; i < 8; ++i) n += __builtin_popcount(kFont8x8[ch * 8 + i]);
        return n;
    }());
}

}  // namespace
}  // namespace qv::testing
