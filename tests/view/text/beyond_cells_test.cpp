// The real program, headless, viewing UTF-8 text with characters code page 437 lacks: dim
// and bright cells show Unifont's glyphs in their colours, and a text with more of them than
// the font banks hold says so once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/unifont.h"
#include "machine/renderer.h"
#include "screen/beyond_banks.h"
#include "screen/screen_capture.h"
#include "screen/settings.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using test::Dir;

// animation: the live display, else the scroll-back viewer.
void writeSettings(const Dir& d, bool animation) {
    Settings s;
    s.setAnimation(animation);
    test::writeFile(d / "settings.dat",
                    std::string(reinterpret_cast<const char*>(s.bytes().data()), Settings::kBytes));
}

void view(const Dir& d, const std::string& keys) {
    const test::RunResult r =
        test::runQuorvane({"--headless", "--settings", d / "settings.dat", "--keys", keys,
                           "--linger", "200", "-S:N", "-C:N", "-V", d / "art.ans"},
                          d.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// Lines, a block, Greek letters and arrows; none of them in 437.
const char32_t kChars[] = {0x2501, 0x256D, 0x259E, 0x0394, 0x03BB, 0x2197, 0x20AC};
const char* const kUtf8[] = {"\u2501", "\u256D", "\u259E", "\u0394", "\u03BB", "\u2197", "\u20AC"};

// Whether the cell (column, row from 0) of a 9-pixel, 16-line screen shows the glyph in
// `fg` on `bg`, the ninth pixel repeating the eighth for lines and blocks.
::testing::AssertionResult cellShows(const RgbImage& image, int column, int row,
                                     const uint8_t* rows, bool joins, uint32_t fg, uint32_t bg) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool lit = x < 8 ? (rows[y] >> (7 - x)) & 1 : joins && (rows[y] & 1);
            const uint32_t pixel = image.at(column * 9 + x, row * 16 + y) & 0xFFFFFF;
            if (pixel != (lit ? fg : bg))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << pixel;
        }
    return ::testing::AssertionSuccess();
}

class BeyondCellsViewed : public ::testing::TestWithParam<bool> {};

TEST_P(BeyondCellsViewed, DimAndBrightCellsShowUnifontGlyphs) {
    Dir d;
    writeSettings(d, GetParam());
    std::string text;
    for (const char* colors : {"\x1b[0;37;44m", "\x1b[1;37;44m"}) {
        text += colors;
        for (const char* c : kUtf8) text += c;
        text += "?\x1b[0m\r\n";  // and a '?' of the text's own
    }
    // A plain character written over one of them shows as itself.
    text += "\u03BB\u0394\x1b[3;1HA\r\n";
    test::writeFile(d / "art.ans", text);
    const std::string shotPath = d / "shot.png", dumpPath = d / "dump.json";
    view(d, "wait:400 shot:" + shotPath + " dump:" + dumpPath + " Esc");
    RgbImage shot;
    ASSERT_TRUE(readPng(d / "shot.png", &shot));
    ASSERT_EQ(shot.width, 720);
    test::ScreenDump dump;
    ASSERT_TRUE(test::loadDump(d / "dump.json", &dump));
    const uint32_t blue = 0x0000AA, grey = 0xAAAAAA, white = 0xFFFFFF;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < static_cast<int>(std::size(kChars)); ++column) {
            const char32_t c = kChars[column];
            const bool joins = c >= 0x2500 && c <= 0x259F;
            EXPECT_TRUE(
                cellShows(shot, column, row, unifontGlyph(c), joins, row ? white : grey, blue))
                << "row " << row << " U+" << std::hex << int(c);
            EXPECT_EQ(dump.attrAt(column + 1, row + 1), row ? 0x1F : 0x17);
            EXPECT_NE(dump.textAt(column + 1, row + 1, 1), "?") << column;
        }
        EXPECT_EQ(dump.textAt(static_cast<int>(std::size(kChars)) + 1, row + 1, 1), "?");
    }
    EXPECT_EQ(dump.textAt(1, 3, 1), "A");
    EXPECT_NE(dump.textAt(2, 3, 1), "?");
}

TEST_P(BeyondCellsViewed, MoreThanFitIsSaidOnce) {
    Dir d;
    writeSettings(d, GetParam());
    // 400 different Cyrillic, Greek and other letters in dim cells: more than a bank's free
    // codes.
    std::string text = "\x1b[0;37;40m";
    int made = 0;
    for (char32_t c = 0x0400; made < 400; ++c) {
        if (unifontGlyph(c) == nullptr) continue;
        // Two-byte and three-byte UTF-8.
        if (c < 0x800)
            text += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 63))};
        else
            text += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 63)),
                     static_cast<char>(0x80 | (c & 63))};
        ++made;
    }
    test::writeFile(d / "art.ans", text + "\x1b[0m\r\n");
    const std::string notice = kBeyondOverflowNotice;
    // Dumps while the notice may show and after the viewer took over, then after another
    // text size, which loads the banks again without a word.
    std::string keys;
    for (int i = 0; i < 8; ++i) {
        const std::string dumpPath = d / (std::to_string(i) + ".json");
        keys += "wait:200 dump:" + dumpPath + " ";
    }
    const std::string lastPath = d / "8.json";
    keys += "F3 wait:400 dump:" + lastPath + " Esc";
    view(d, keys);
    std::vector<bool> shown;
    for (int i = 0; i <= 8; ++i) {
        test::ScreenDump dump;
        ASSERT_TRUE(test::loadDump(d / (std::to_string(i) + ".json"), &dump)) << i;
        bool has = false;
        for (const std::string& row : dump.text) has = has || row.find(notice) != std::string::npos;
        shown.push_back(has);
    }
    // Shown from the start, then gone for good: one showing.
    EXPECT_TRUE(shown[0]);
    const auto gone = std::find(shown.begin(), shown.end(), false);
    EXPECT_NE(gone, shown.end());
    EXPECT_EQ(std::find(gone, shown.end(), true), shown.end());
}

INSTANTIATE_TEST_SUITE_P(Viewers, BeyondCellsViewed, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "live" : "scrollback"; });

}  // namespace
}  // namespace qv
