// Text art of the shared samples exported by the program and drawn by ansilove, an
// independent renderer, the same way: 80 columns, 9-pixel cells, iCE colours. Files whose
// SAUCE record chooses a width, flags or a font are left out (ansilove would follow them).
// Over the rows both pictures have, at least 97% of the pixels must agree for at least 95%
// of the files; the files that do not are listed below with the reason. Files of our own
// show where the rule for cursor right at the margin agrees with ansilove and where not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "screen/screen_capture.h"
#include "support/ansilove.h"
#include "support/run_program.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// True when the file has no SAUCE record, or one that leaves width, flags and font open.
bool plainText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 128 || bytes.compare(bytes.size() - 128, 7, "SAUCE00") != 0) return true;
    const std::string rec = bytes.substr(bytes.size() - 128);
    const int width = uint8_t(rec[96]) | uint8_t(rec[97]) << 8;
    const bool noFont = rec.find_first_not_of('\0', 106) == std::string::npos;
    return (width == 0 || width == 80) && rec[105] == 0 && noFont;
}

std::vector<fs::path> sampleTexts() {
    std::vector<fs::path> files;
    const fs::path dir = fs::path(QV_SOURCE_DIR) / ".." / "shared" / "samples" / "ans";
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && plainText(e.path())) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Where the program and ansilove differ, and why.
const std::map<std::string, const char*>& knownDifferences() {
    static const std::map<std::string, const char*> known = {
        // A BBS news bulletin written in pipe colour codes (|06, |01, || for a bar): the
        // program finds them in its content and draws them as colours; ansilove prints each
        // code as three characters, so its lines run longer and wrap.
        {"news.txt", "pipe colour codes, read as colours here and as characters by ansilove"},
    };
    return known;
}

TEST(TextAnsilove, ExportsAgreeWithAnIndependentRenderer) {
    if (!test::ansiloveAvailable()) GTEST_SKIP() << "ansilove is not installed";
    const std::vector<fs::path> files = sampleTexts();
    if (files.empty()) GTEST_SKIP() << "no samples";
    const std::string dir = test::makeTempDir();
    std::string report;
    const std::vector<double> shares =
        test::agreementWithAnsilove(dir, files, {"-C:NI"}, "-q -b 9 -i", &report);
    ASSERT_EQ(shares.size(), files.size());
    int agreeing = 0;
    for (size_t n = 0; n < files.size(); ++n) {
        const std::string name = files[n].filename().string();
        if (shares[n] >= 0.97) {
            ++agreeing;
        } else if (knownDifferences().count(name) == 0) {
            ADD_FAILURE() << name << " agrees on " << shares[n] * 100 << "% only";
        }
    }
    std::printf("%s", report.c_str());
    EXPECT_GE(agreeing * 100, int(files.size()) * 95) << agreeing << " of " << files.size();
    fs::remove_all(dir);
}

using test::AnsiloveFixture;

// Writes the fixtures, exports them and draws them with ansilove: those that agree must match
// in nearly every pixel and in height, the others must differ.
void expectFixtures(const std::vector<AnsiloveFixture>& fixtures) {
    const std::string dir = test::makeTempDir();
    const std::vector<fs::path> files = test::writeFixtures(dir, fixtures);
    std::string report;
    const std::vector<double> shares =
        test::agreementWithAnsilove(dir, files, {"-C:NI"}, "-q -b 9 -i", &report);
    ASSERT_EQ(shares.size(), files.size());
    for (size_t n = 0; n < files.size(); ++n) {
        if (fixtures[n].difference != nullptr) {
            EXPECT_LT(shares[n], 0.97) << fixtures[n].name << ": " << fixtures[n].difference;
            continue;
        }
        EXPECT_GE(shares[n], 0.999) << fixtures[n].name;
        const std::string link = dir + "/" + std::to_string(n) + "_" + fixtures[n].name;
        RgbImage ours, theirs;
        ASSERT_TRUE(readPng(link + ".png", &ours) && readPng(link + ".ansilove.png", &theirs));
        EXPECT_EQ(ours.height, theirs.height) << fixtures[n].name;
    }
    std::printf("%s", report.c_str());
    fs::remove_all(dir);
}

const std::string E = "\x1b[";

// A pattern of blocks and blanks: a row moved by one column differs in every cell.
std::string pattern(int cells, char block = '\xDB') {
    std::string p;
    for (int c = 0; c < cells; ++c) p += c % 2 == 0 ? block : ' ';
    return p;
}

// Rows of the pattern in colours, each ended with CR LF.
std::string page(int rows, char block) {
    std::string p;
    for (int r = 0; r < rows; ++r)
        p += E + "1;3" + std::to_string(r % 7 + 1) + "m" + pattern(60 + r % 11, block) + "\r\n";
    return p;
}

// Files of our own for the page, height, form feed and cursor rules: a clear after drawing
// starts a clean page, the picture reaches the lowest row drawn wherever the cursor ends, FF
// after cells is one glyph, and relative moves stop at the edge. Where ansilove reads a code
// otherwise than the DOS console, the pictures differ and the reason is given.
TEST(TextAnsilove, PagesHeightsAndMoves) {
    if (!test::ansiloveAvailable()) GTEST_SKIP() << "ansilove is not installed";
    std::string formFeeds;  // rows of 80 cells, no line ends, an FF in each
    for (int r = 0; r < 6; ++r) formFeeds += pattern(30) + "\x0c" + pattern(49, '\xB1');
    std::string homeward;  // drawn, then back to column 0 with a count far past it
    for (int r = 0; r < 8; ++r) homeward += pattern(50) + E + "255D" + pattern(20, '\xB2') + "\r\n";
    std::string lfRows;  // LF line ends, with one CR drawn as a cell of a table
    for (int r = 0; r < 8; ++r) lfRows += pattern(20 + r * 3) + (r == 3 ? "\r" : "") + "\n";
    std::string backspaces;
    for (int r = 0; r < 6; ++r)
        backspaces += pattern(40) + "\x08\x08" + std::string(20, '\xB1') + "\r\n";
    std::string erased;
    for (int r = 0; r < 6; ++r) erased += pattern(70) + E + "30D" + E + "K\r\n";
    expectFixtures({
        {"clear_after_drawing.ans", page(20, '\xDB') + E + "2J" + page(6, '\xB1'), nullptr},
        {"moved_up_to_a_prompt.ans", page(12, '\xDB') + E + "8A" + E + "0mprompt:", nullptr},
        {"trailing_line_ends.ans", page(5, '\xDB') + std::string(20, '\n'), nullptr},
        {"form_feed_after_cells.ans", formFeeds, nullptr},
        {"back_to_column_0.ans", homeward, nullptr},
        {"up_past_the_top.ans", page(5, '\xDB') + E + "99A" + pattern(40, '\xB2'), nullptr},
        {"stray_cr_in_lf_file.ans", lfRows, nullptr},
        {"form_feed_after_a_line_end.ans", page(20, '\xDB') + "\x0c" + page(6, '\xB1'),
         "ansilove draws FF as a glyph everywhere; at the start of a row it is a page break, as "
         "printers and BBS terminals take it, so the program starts a clean page as at ESC [ 2 J"},
        {"backspaces.ans", backspaces,
         "ansilove draws BS as a glyph; the DOS console moves the cursor back one column"},
        {"erase_to_row_end.ans", erased,
         "ansilove ignores ESC [ K; the DOS console and terminals erase from the cursor to the "
         "end of the row"},
    });
}

// Codes ansilove reads otherwise than the DOS console or the editors that write them.
TEST(TextAnsilove, WhereAnsiloveReadsOtherwise) {
    if (!test::ansiloveAvailable()) GTEST_SKIP() << "ansilove is not installed";
    const auto rows = [](const std::string& start, const std::string& row) {
        std::string all;
        for (int r = 0; r < 10; ++r) all += start + row + "\r\n";
        return all;
    };
    const std::string blocks(70, '\xDB');
    std::string tabs;
    for (int c = 0; c < 9; ++c) tabs += "\xDB\t";
    std::string utf8Blocks;
    for (int c = 0; c < 60; ++c) utf8Blocks += "\u2588";
    expectFixtures({
        {"bold_twice.ans", rows(E + "1;31m" + E + "1m", blocks),
         "ansilove turns bold off at a second bold code; SGR 1 sets bold however often it comes"},
        {"tabs.ans", rows("", tabs), "ansilove does not move a TAB to the next stop of eight"},
        {"rgb.ans", rows(E + "38;2;200;100;50m", blocks),
         "ansilove does not read 24-bit colours (38;2)"},
        {"colors256.ans", rows(E + "38;5;196m", blocks),
         "ansilove does not read 256 colours (38;5)"},
        {"utf8.ans", rows("", utf8Blocks),
         "ansilove reads UTF-8 text byte by byte as code page 437"},
    });
}

// Files of our own that tell the rules for cursor right at the margin apart. Rows of art
// that skip their blank end with a cursor right to just past the last column, and no line
// end, are drawn as ansilove draws them; where ansilove's rule would spoil files written for
// the DOS console, the program keeps the console's rule and the pictures differ.
TEST(TextAnsilove, CursorRightAtTheMargin) {
    if (!test::ansiloveAvailable()) GTEST_SKIP() << "ansilove is not installed";
    std::string rows;  // rows of growing length, each skipped to the margin
    for (int r = 1; r <= 10; ++r)
        rows += E + "1;3" + std::to_string(r % 7 + 1) + "m" + pattern(r * 7) + E +
                std::to_string(80 - r * 7) + "C";
    std::string steps;  // the same, the blank end skipped one column at a time
    for (int r = 1; r <= 10; ++r) {
        steps += E + "3" + std::to_string(r % 7 + 1) + "m" + pattern(70 + r / 2);
        for (int c = 70 + r / 2; c < 80; ++c) steps += E + "C";
    }
    std::string clamped;  // the console's way to the last column, then drawing from there
    for (int r = 0; r < 10; ++r)
        clamped += std::string(40, char(0xB0)) + E + "255C" + pattern(40) + "\r\n";
    std::string rowEnds;  // skipped to the margin, then ended with CR LF all the same
    for (int r = 0; r < 10; ++r) rowEnds += std::string(40, char(0xB2)) + E + "40C\r\n";
    expectFixtures({
        {"skipped.ans", rows, nullptr},
        {"stepped.ans", steps, nullptr},
        {"clamped.ans", clamped,
         "ansilove moves a cursor right far past the margin to the next row; the DOS console "
         "stops it at column 79, where files written for it go on drawing"},
        {"row_ends.ans", rowEnds,
         "ansilove adds a blank row when a line end follows a cursor right to the margin; "
         "neither the DOS console nor a terminal does"},
    });
}

}  // namespace
}  // namespace qv
