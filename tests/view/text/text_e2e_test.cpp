// The real program, headless, viewing text art and BIN files from the command line with a
// key script; the screen is read back from its JSON dumps.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "screen/settings.h"
#include "support/run_program.h"
#include "support/text_test_support.h"

namespace qv {
namespace {

using test::ScreenDump;

// Each test owns one temporary directory that holds the settings file, the viewed file and the
// dumps. The destructor removes it even after a failed assertion. settings() must run before
// run(), because run() always passes the settings path.
struct E2e {
    E2e() : dir(test::makeTempDir()) {}
    ~E2e() { std::filesystem::remove_all(dir); }

    // Writes a default Settings with only the animation flag changed, as exactly Settings::kBytes
    // raw bytes. The cast lets std::string hold the byte buffer.
    void settings(bool animation) {
        Settings s;
        s.setAnimation(animation);
        test::writeFile(
            dir + "/settings.dat",
            std::string(reinterpret_cast<const char*>(s.bytes().data()), Settings::kBytes));
    }
    // Runs the program on one file; `dumps` names the dump files the script writes.
    void run(const std::string& file, const std::string& keys, std::vector<std::string> switches,
             const std::string& machine = "") {
        // The key script goes in as one argument. Its dump: steps write JSON files that dump()
        // reads back after the program exits.
        std::vector<std::string> args = {
            "--headless", "--settings", dir + "/settings.dat", "--keys", keys, "--linger", "200"};
        // An empty machine adds no --machine switch, so the program's default machine is used; in
        // F3ThroughTheSizes that default offers the 132-column sizes.
        if (!machine.empty()) args.insert(args.end(), {"--machine", machine});
        for (std::string& s : switches) args.push_back(s);
        // The caller's switches go before -V, so the viewed file is always the last argument. The
        // name is relative; the file is written under dir, which runQuorvane is also given.
        args.insert(args.end(), {"-V", file});
        test::RunResult r = test::runQuorvane(args, dir);
        // ASSERT only leaves run(), not the test. After a failed run, the later dump() calls fail
        // as well, each naming its file.
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    ScreenDump dump(const std::string& name) {
        ScreenDump d;
        // EXPECT rather than ASSERT: a missing dump is reported with its name, and an empty
        // ScreenDump is returned so the test goes on.
        EXPECT_TRUE(test::loadDump(dir + "/" + name, &d)) << name;
        return d;
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    std::string dir;
};

// The line number on a dump row (from 1) of numbered-line art; -1 when none.
int lineOn(const ScreenDump& d, int row, int col = 1) {
    // Columns and rows count from 1 here. numberedLines writes each line as 'L' and five digits,
    // so "L00075" gives 75. A short row, or one not starting with 'L', gives -1.
    std::string t = d.textAt(col, row, 6);
    return t.size() == 6 && t[0] == 'L' ? std::stoi(t.substr(1)) : -1;
}

TEST(TextEndToEnd, HeldDownAndPages) {
    E2e e;
    e.settings(false);
    test::writeFile(e.path("tall.ans"), texttest::numberedLines(100));
    // +Down presses and -Down releases the key; PgDn*6 repeats the key six times. The script waits
    // after each change so the screen settles before its dump.
    e.run("tall.ans",
          "wait:300 +Down wait:500 -Down wait:100 dump:" + e.path("held.json") +
              " PgDn*6 wait:100 dump:" + e.path("end.json") +
              " PgUp*6 wait:100 dump:" + e.path("top.json") + " Esc",
          {"-S:N", "-C:N", "-F:1"});
    ScreenDump held = e.dump("held.json");
    int top = lineOn(held, 1);
    EXPECT_GE(top, 33);  // one line per frame for about 35 frames
    EXPECT_LE(top, 37);
    // All 25 rows show consecutive lines, so the bottom row is always top + 24.
    EXPECT_EQ(lineOn(held, 25), top + 24);
    ScreenDump end = e.dump("end.json");
    // With 100 lines and 25 rows the last top line is 100 - 25 = 75. Six PgDn would overshoot, so
    // the view is clamped there.
    EXPECT_EQ(lineOn(end, 1), 75);  // exactly the last screenful
    EXPECT_EQ(lineOn(end, 25), 99);
    EXPECT_EQ(lineOn(e.dump("top.json"), 1), 0);
}

std::vector<std::pair<int, int>> sizesThroughF3(const std::string& machine, int presses) {
    E2e e;
    e.settings(false);
    test::writeFile(e.path("tall.ans"), texttest::numberedLines(100));
    std::string keys = "wait:300 dump:" + e.path("0.json");
    // One dump before any F3, then one after each press, so the result has presses + 1 sizes.
    for (int i = 1; i <= presses; ++i) keys += " F3 dump:" + e.path(std::to_string(i) + ".json");
    e.run("tall.ans", keys + " Esc", {"-S:N", "-F:1"}, machine);
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i <= presses; ++i) {
        ScreenDump d = e.dump(std::to_string(i) + ".json");
        sizes.emplace_back(d.cols, d.rows);
        // Example: (132 - 80) / 2 = 26 blank columns, so the text starts at column 27 when
        // counting from 1.
        int col = d.cols == 132 ? 27 : 1;  // 132-column sizes centre the 80 columns
        EXPECT_EQ(lineOn(d, 1, col), 0) << i;
        EXPECT_EQ(lineOn(d, d.rows, col), d.rows - 1) << i;
    }
    return sizes;
}

// Eight presses go through all eight sizes and back to 80x25. Without VESA, four presses go
// through the four 80-column sizes.
TEST(TextEndToEnd, F3ThroughTheSizes) {
    std::vector<std::pair<int, int>> withVesa = {{80, 25},  {80, 28},  {80, 43},
                                                 {80, 50},  {132, 25}, {132, 43},
                                                 {132, 50}, {132, 60}, {80, 25}};
    EXPECT_EQ(sizesThroughF3("", 8), withVesa);
    std::vector<std::pair<int, int>> without = {{80, 25}, {80, 28}, {80, 43}, {80, 50}, {80, 25}};
    EXPECT_EQ(sizesThroughF3("no-vesa", 4), without);
}

TEST(TextEndToEnd, F4ThroughTheColourTypesAndAltI) {
    E2e e;
    e.settings(false);
    // ESC[1;31;45m is bright red on magenta, so the first cell's attribute is 0x5 << 4 | 0xC =
    // 0x5C.
    test::writeFile(e.path("art.ans"), "\x1b[1;31;45mcolour" + texttest::numberedLines(30));
    std::string keys = "wait:300";
    // Three F4 presses step through the colour types in the order gray, ascii, ansi, with a dump
    // after each.
    for (const char* name : {"gray", "ascii", "ansi"})
        keys += " F4 wait:200 dump:" + e.path(std::string(name) + ".json");
    keys += " Alt+I wait:100 dump:" + e.path("ice.json") +
            " Alt+I wait:100 dump:" + e.path("blink.json") + " Esc";
    e.run("art.ans", keys, {"-S:N", "-C:N", "-F:1"});
    ScreenDump gray = e.dump("gray.json"), ascii = e.dump("ascii.json"), ansi = e.dump("ansi.json");
    // Registers of text colours 1, 7, 8, 15 and 0.
    EXPECT_EQ(gray.dac[1], "555555");
    EXPECT_EQ(gray.dac[7], "aaaaaa");
    // In gray, colour 1 (blue) becomes the same grey as colour 8.
    EXPECT_EQ(gray.dac[56], "555555");
    EXPECT_EQ(gray.dac[63], "ffffff");
    // Ascii makes every text colour the same grey; only black stays black.
    for (int reg : {1, 7, 56, 63}) EXPECT_EQ(ascii.dac[reg], "aaaaaa") << reg;
    EXPECT_EQ(ascii.dac[0], "000000");
    EXPECT_EQ(ansi.dac[1], "0000aa");
    EXPECT_EQ(ansi.dac[63], "ffffff");
    EXPECT_EQ(ansi.attrAt(1, 1), 0x5C);
    EXPECT_FALSE(e.dump("ice.json").blink);
    EXPECT_TRUE(e.dump("blink.json").blink);
}

TEST(TextEndToEnd, AutoScrollStopsAtTheEnd) {
    E2e e;
    e.settings(false);
    test::writeFile(e.path("tall.ans"), texttest::numberedLines(100));
    e.run("tall.ans",
          "wait:3000 dump:" + e.path("end.json") + " +Up wait:30 -Up wait:500 dump:" +
              e.path("up.json") + " wait:500 dump:" + e.path("later.json") + " Esc",
          {"-S:NA", "-F:1"});
    EXPECT_EQ(lineOn(e.dump("end.json"), 1), 75);
    int afterUp = lineOn(e.dump("up.json"), 1);
    // A short Up press moves the view back from the end.
    EXPECT_LT(afterUp, 75);
    EXPECT_EQ(lineOn(e.dump("later.json"), 1), afterUp);  // auto scroll went off at the end
}

TEST(TextEndToEnd, LivePlaybackAt300Baud) {
    E2e e;
    e.settings(true);
    test::writeFile(e.path("live.ans"), std::string(30, 'x'));
    e.run(
        "live.ans",
        "wait:495 dump:" + e.path("early.json") + " wait:1000 dump:" + e.path("done.json") + " Esc",
        {"-B:1", "-F:1"});
    // At most one character per 33 ms of virtual time.
    std::string early = e.dump("early.json").textAt(1, 1, 30);
    // Example: 495 ms / 33 ms is 15 characters at most, out of 30.
    EXPECT_LE(std::count(early.begin(), early.end(), 'x'), 15);
    // By about 1495 ms all 30 characters, which need 990 ms, are on screen.
    EXPECT_EQ(e.dump("done.json").textAt(1, 1, 30), std::string(30, 'x'));
}

// A dump without a record is shown at a guessed width (nothing stands out in one of equal
// cells: 160), which the SAUCE box says.
TEST(TextEndToEnd, BinWithoutSauceSaysItsGuessedWidthInTheSauceBox) {
    E2e e;
    e.settings(false);
    // 8000 bytes of 0x07 with no record after them.
    test::writeFile(e.path("plain.bin"), std::string(8000, '\x07'));
    // F2 opens the SAUCE box. The first Esc closes the box and the second leaves the viewer.
    e.run("plain.bin", "wait:300 F2 wait:300 dump:" + e.path("box.json") + " Esc wait:300 Esc", {});
    ScreenDump d = e.dump("box.json");
    bool said = false;
    // Every row is searched, because the box's position is not fixed.
    for (const std::string& row : d.text) said = said || row.find("width guessed: 160") != row.npos;
    EXPECT_TRUE(said);
}

TEST(TextEndToEnd, WideBinPansToItsRightEdge) {
    E2e e;
    e.settings(false);
    std::string cells;
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 160; ++c) cells += std::string{char('A' + c / 8), '\x07'};
    std::string rec(128, '\0');
    rec.replace(0, 7, "SAUCE00");
    // Byte 94 value 5 is the BinaryText data type. Byte 95 is the FileType; 80 gives a width of
    // 160, as the BinSauce test shows.
    rec[94] = 5;
    rec[95] = 80;
    // The end-of-file byte 0x1a separates the cells from the 128-byte record.
    test::writeFile(e.path("wide.bin"), cells + '\x1a' + rec);
    e.run("wide.bin",
          "wait:300 dump:" + e.path("left.json") +
              " +Right wait:3000 -Right dump:" + e.path("right.json") + " Esc",
          {});
    ScreenDump left = e.dump("left.json"), right = e.dump("right.json");
    // The unpanned view starts at picture column 0: eight A's, then the first B.
    EXPECT_EQ(left.textAt(1, 1, 9), "AAAAAAAAB");
    // Near the right edge (x past 600 of 639): the view starts in picture column 75-79.
    EXPECT_EQ(right.textAt(1, 1, 1), "J");
    // J spans columns 72-79 and T spans 152-159. View column 80 is the start + 79, so finding both
    // confirms the start.
    EXPECT_EQ(right.textAt(80, 1, 1), "T");
}

}  // namespace
}  // namespace qv
