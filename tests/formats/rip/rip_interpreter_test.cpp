// The RIPscrip main loop and commands, over bytes in memory.
#include "screen/toolkit.h"
#include "support/rip_test_support.h"

namespace qv::testing {
namespace {

// The screen after drawing the bytes on a fresh screen.
std::vector<uint8_t> drawn(const std::string& bytes) {
    TestHost host;
    Pc pc(host);
    Program program(pc);
    Bgi bgi(pc.video());
    int driver = bgi::EGA, mode = bgi::EGAHI;
    bgi.initgraph(&driver, &mode, "");
    MemoryInput in(bytes);
    MachinePacing pacing(program);
    RipInterpreter(bgi, in, pacing, program.ripColor, 0).run();
    const uint8_t* m = pc.video().graphicsMemory();
    return std::vector<uint8_t>(m, m + Bgi::kWidth * Bgi::kHeight);
}

TEST_F(RipTest, NumberEndedEarlyByTheNextCommand) {
    EXPECT_EQ(run("!|c1|L0000AA0A"), kStopEndOfData);
    EXPECT_EQ(program.ripColor, 1);
    EXPECT_EQ(bgi.getpixel(0, 0), 1);
    EXPECT_EQ(bgi.getpixel(370, 10), 1);
    EXPECT_EQ(countColor(1), 371);
}

TEST_F(RipTest, BackslashJoinsPhysicalLines) {
    EXPECT_EQ(drawn("!|L00\\\r\n00AA0A\n"), drawn("!|L0000AA0A\n"));
    EXPECT_NE(drawn("!|L0000AA0A\n"), drawn(""));
}

TEST_F(RipTest, TextEndsAtBarAndTheNextCommandRuns) {
    run("!|THello|L0000AA0A");
    EXPECT_EQ(bgi.getx(), 40);  // "Hello" written at the current position, which moved on
    EXPECT_EQ(bgi.getpixel(370, 10), 15);
    EXPECT_EQ(drawn("!|THello|L0000AA0A"), drawn("!|@0000Hello\n!|L0000AA0A"));
}

TEST_F(RipTest, TextAtLineEndEndsTheCommandLine) {
    // After the text the current character is its line feed: the "|L" is passed over as
    // plain characters outside a command line.
    run("!|THello\n|L0000AA0A\n");
    EXPECT_EQ(bgi.getpixel(370, 10), 0);
}

// "|#" ends a scene: a command or visible text after it has the finished scene held (a key
// here) and the next drawn over it; more "|#", line ends, blanks and zero bytes do not.
TEST_F(RipTest, SceneEndHoldsOnlyWhenMoreIsDrawn) {
    struct Case {
        const char* after;
        int holds;
        int x, y, color;  // a pixel the second scene draws
    };
    for (const Case& c :
         {Case{"|#|#\r\n \t", 0, 100, 40, 0}, Case{"\r\n!|L0014AA14\r\n", 1, 100, 40, 15},
          Case{"\r\nMore text", 1, 0, 0, 7}}) {
        host.keyWaits = 0;
        bgi.cleardevice();
        EXPECT_EQ(run(std::string("!|L000AAA0A|#") + c.after + std::string(2, '\0')),
                  kStopEndOfData)
            << c.after;
        EXPECT_EQ(host.keyWaits, c.holds) << c.after;
        EXPECT_EQ(bgi.getpixel(100, 10), 15) << c.after;
        EXPECT_EQ(bgi.getpixel(c.x, c.y), c.color) << c.after;
    }
}

TEST_F(RipTest, EscStopsWhileReadingOtherKeysAreSwallowed) {
    host.keys = {{1, 0x1E61}};  // 'a' arrives during the first line delay
    EXPECT_EQ(run("\n!|L0000AA0A\n", 3), kStopEndOfData);
    EXPECT_EQ(bgi.getpixel(370, 10), 15);
    EXPECT_FALSE(pc.keyboard().keyWaiting());

    bgi.cleardevice();
    host.keys = {{host.now + 1, kKeyEsc}};
    EXPECT_EQ(run("\n!|L0000AA0A\n", 3), kStopEscape);
    EXPECT_EQ(countColor(15), 0);
}

TEST_F(RipTest, PolygonClosesPolylineDoesNot) {
    const std::string points =
        "030000"
        "0K00"
        "000K";  // (0,0) (20,0) (0,20)
    run("!|P" + points);
    EXPECT_EQ(bgi.getpixel(0, 10), 15);  // the closing side
    EXPECT_EQ(bgi.getpixel(10, 10), 15);
    bgi.cleardevice();
    run("!|l" + points);
    EXPECT_EQ(bgi.getpixel(0, 10), 0);
    EXPECT_EQ(bgi.getpixel(10, 10), 15);
}

TEST_F(RipTest, PolylineNeedsTwoPoints) {
    EXPECT_EQ(drawn("!|l010A0A|l00\n"), drawn(""));
}

TEST_F(RipTest, FilledPolygonAndPointCountsBeyondTheTable) {
    run("!|S0102|p030000"
        "0K00"
        "000K\n");
    EXPECT_EQ(bgi.getpixel(5, 5), 2);
    // 600 points: all are read, the table keeps what fits, and the next command still runs.
    std::string many = "!|lGO";
    for (int i = 0; i < 600; ++i) many += "0A0A";
    run(many + "|L0000AA0A\n");
    EXPECT_EQ(bgi.getpixel(370, 10), 15);
}

// The curve has the file's number of segments: two segments meet at the middle point.
TEST_F(RipTest, BezierDrawsTheFilesSegments) {
    const std::string curve =
        "!|Z0000"
        "1A50"
        "3A50"
        "4A00";
    std::vector<uint8_t> two = drawn(curve + "02\n"), many = drawn(curve + "00\n");
    EXPECT_NE(two, many);
    auto at = [&](const std::vector<uint8_t>& a, int x, int y) { return a[y * Bgi::kWidth + x]; };
    EXPECT_EQ(at(two, 0, 0), 15);
    EXPECT_EQ(at(two, 154, 0), 15);   // the end point 4A = 154
    EXPECT_EQ(at(two, 80, 135), 15);  // the middle (t = 0.5) at (80.75, 135), cut down
    EXPECT_EQ(at(two, 40, 67), 15);   // on the straight segment from (0, 0)
    EXPECT_TRUE(at(many, 80, 135) == 15 || at(many, 80, 134) == 15);
}

TEST_F(RipTest, ViewportCornersInFileOrder) {
    program.ripColor = 15;             // plots show against the black screen
    run("!|v0A0B1415|X0000|X1010\n");  // left 10, top 11, right 40, bottom 41
    bgi::viewporttype v;
    bgi.getviewsettings(&v);
    EXPECT_EQ(v.left, 10);
    EXPECT_EQ(v.top, 11);
    EXPECT_EQ(v.right, 40);
    EXPECT_EQ(v.bottom, 41);
    EXPECT_TRUE(v.clip);
    EXPECT_EQ(pc.video().graphicsMemory()[11 * Bgi::kWidth + 10], program.ripColor);
    EXPECT_EQ(countColor(program.ripColor), 1);  // (36, 36) lies outside the viewport
}

// The user pattern is the format's one four-digit base-36 number (0x5555 is "0GUT").
TEST_F(RipTest, LineStyleUserPatternIsOneNumber) {
    struct Case {
        const char* bytes;
        uint16_t pattern;
    };
    const Case cases[] = {
        {"!|=04000101\n", 1},
        {"!|=04010001\n", 1296},
        {"!|=040GUT01\n", 0x5555},
        {"!|=04ZZZZ01\n", static_cast<uint16_t>(1679615)},  // kept in 16 bits
    };
    for (const Case& c : cases) {
        run(c.bytes);
        bgi::linesettingstype ls;
        bgi.getlinesettings(&ls);
        EXPECT_EQ(ls.linestyle, bgi::USERBIT_LINE);
        EXPECT_EQ(ls.upattern, c.pattern) << c.bytes;
    }
}

TEST_F(RipTest, DelaysAndTheLineDelay) {
    run("ab", 99);  // three passes: 'a', 'b' and the end
    EXPECT_DOUBLE_EQ(host.now, 3 * 99);
    struct Case {
        const char* bytes;
        uint8_t lineDelay;
        double waitedMs;
    };
    const Case cases[] = {
        {"!|6b1", 99, 0}, {"!|6b0", 0, 0},    {"!|6b9", 3, 0},   {"!|6bx", 7, 0},
        {"!|6D", 7, 55},  {"!|6d02", 7, 110}, {"!|6M0A", 7, 10},
    };
    for (const Case& c : cases) {
        host.now = 0;
        run(c.bytes, 7);
        EXPECT_EQ(interpreter->lineDelayMs(), c.lineDelay) << c.bytes;
        // One pass for the command line (at the line delay in force after it).
        EXPECT_DOUBLE_EQ(host.now, c.waitedMs + c.lineDelay) << c.bytes;
    }
}

TEST_F(RipTest, EndOfDataInsideANumber) {
    EXPECT_EQ(run("!|L0A\x1A"
                  "|L0000AA0A\n"),
              kStopEndOfData);
    // The remaining numbers count as 0: a line from (10, 0) to (0, 0).
    EXPECT_EQ(bgi.getpixel(10, 0), 15);
    EXPECT_EQ(countColor(15), 11);
}

TEST_F(RipTest, RememberedColourPlotsPixels) {
    program.ripColor = 5;
    run("!|X0A0A|c03|X0B0B\n");
    EXPECT_EQ(bgi.getpixel(10, 10), 5);
    EXPECT_EQ(bgi.getpixel(11, 11), 3);
    EXPECT_EQ(program.ripColor, 3);
}

TEST_F(RipTest, ClipboardCommands) {
    run("!|1P0000000|S0104|B00000909|1C00000909x|1P1000001|1G000009090010\n");
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            ASSERT_EQ(bgi.getpixel(36 + x, y), 4);  // pasted at x 36
            ASSERT_EQ(bgi.getpixel(x, 36 + y), 4);  // rows copied down to y 36
        }
    EXPECT_EQ(countColor(4), 300);  // the paste before the copy did nothing
    EXPECT_EQ(interpreter->clipboard().size(), bgi.imageBytes(0, 0, 9, 9));
}

TEST_F(RipTest, PaletteCommands) {
    run("!|Q000102030405060708090A0B0C0D0E0F|a0F05\n");
    for (int i = 0; i < 15; ++i) EXPECT_EQ(pc.video().attributePalette(i), i);
    EXPECT_EQ(pc.video().attributePalette(15), 5);
}

TEST_F(RipTest, UnknownCommandsAndLevelsArePassedOver) {
    EXPECT_EQ(drawn("!|w0000|1K|1Z|6q\n!|L0000AA0A\n"), drawn("!|L0000AA0A\n"));
}

// Artists outline titles in the Bold font and fill the inside of each letter, at the points
// where the terminal's letters have their inside: an H of size 4 at (100, 100) has its outline
// from (100, 120) to (123, 160) there, and (104, 130) inside its left stem. The fill seeded
// there stays in our letter instead of flooding the screen.
TEST_F(RipTest, AFillInsideABoldLetterStaysInTheLetter) {
    run("!|Y0A000400|c0F|@2S2SH\n!|S0104|F2W3M0F\n");
    int inside = 0;
    for (int y = 118; y <= 162; ++y)
        for (int x = 98; x <= 125; ++x) inside += bgi.getpixel(x, y) == 4;
    EXPECT_GT(inside, 40);
    EXPECT_EQ(countColor(4), inside);
}

}  // namespace
}  // namespace qv::testing
