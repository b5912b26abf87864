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
        {"JD-BUTT.ans",
         "an animation: ansilove clears its page at ESC [ 2 J, the scroll-back buffer keeps "
         "what the frames before drew and shows the last frame over them"},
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

// Files of our own that tell the rules for cursor right at the margin apart. Rows of art
// that skip their blank end with a cursor right to just past the last column, and no line
// end, are drawn as ansilove draws them; where ansilove's rule would spoil files written for
// the DOS console, the program keeps the console's rule and the pictures differ.
TEST(TextAnsilove, CursorRightAtTheMargin) {
    if (!test::ansiloveAvailable()) GTEST_SKIP() << "ansilove is not installed";
    const std::string E = "\x1b[";
    // A pattern of blocks and blanks: a row moved by one column differs in every cell.
    const auto pattern = [](int cells) {
        std::string p;
        for (int c = 0; c < cells; ++c) p += c % 2 == 0 ? "\xDB" : " ";
        return p;
    };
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
    struct Fixture {
        const char* name;
        std::string bytes;
        const char* difference;  // why the pictures differ; nullptr where they agree
    } fixtures[] = {
        {"skipped.ans", rows, nullptr},
        {"stepped.ans", steps, nullptr},
        {"clamped.ans", clamped,
         "ansilove moves a cursor right far past the margin to the next row; the DOS console "
         "stops it at column 79, where files written for it go on drawing"},
        {"row_ends.ans", rowEnds,
         "ansilove adds a blank row when a line end follows a cursor right to the margin; "
         "neither the DOS console nor a terminal does"},
    };
    const std::string dir = test::makeTempDir();
    std::vector<fs::path> files;
    for (const Fixture& f : fixtures) {
        test::writeFile(dir + "/" + f.name, f.bytes);
        files.push_back(dir + "/" + f.name);
    }
    std::string report;
    const std::vector<double> shares =
        test::agreementWithAnsilove(dir, files, {"-C:NI"}, "-q -b 9 -i", &report);
    ASSERT_EQ(shares.size(), files.size());
    for (size_t n = 0; n < files.size(); ++n) {
        if (fixtures[n].difference == nullptr) {
            EXPECT_GE(shares[n], 0.999) << fixtures[n].name;
        } else {
            EXPECT_LT(shares[n], 0.97) << fixtures[n].name << ": " << fixtures[n].difference;
        }
    }
    std::printf("%s", report.c_str());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
