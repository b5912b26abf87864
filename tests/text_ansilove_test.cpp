// Text art of the shared samples exported by the program and drawn by ansilove, an
// independent renderer, the same way: 80 columns, 9-pixel cells, iCE colours. Files whose
// SAUCE record chooses a width, flags or a font are left out (ansilove would follow them).
// Over the rows both pictures have, at least 97% of the pixels must agree for at least 95%
// of the files; the files that do not are listed below with the reason.
#include <gtest/gtest.h>
#include <unistd.h>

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

#include "platform/screen_capture.h"
#include "support/run_program.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

bool ansiloveAvailable() {
    return std::system("command -v ansilove >/dev/null 2>&1") == 0;
}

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

// The share of the pixels of the rows both pictures have that agree; the colours of the two
// renderers may differ by a few steps of 8-bit scaling. ansilove cuts a .DIZ picture to its
// longest line, so the columns too are those both have.
double agreement(const RgbImage& a, const RgbImage& b) {
    const int height = std::min(a.height, b.height);
    const int width = std::min(a.width, b.width);
    if (height == 0 || width == 0) return 0;
    size_t same = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = a.at(x, y), q = b.at(x, y);
            bool close = true;
            for (int shift : {16, 8, 0})
                close = close && std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)) <= 8;
            same += close;
        }
    }
    return double(same) / (double(height) * width);
}

TEST(TextAnsilove, ExportsAgreeWithAnIndependentRenderer) {
    if (!ansiloveAvailable()) GTEST_SKIP() << "ansilove is not installed";
    const std::vector<fs::path> files = sampleTexts();
    if (files.empty()) GTEST_SKIP() << "no samples";
    const std::string dir = test::makeTempDir();
    std::vector<std::string> args = {"--settings", dir + "/settings.dat", "-C:NI", "--export-dir",
                                     dir};
    // Names may repeat across folders; each file gets its own copy link by number.
    for (size_t n = 0; n < files.size(); ++n) {
        const std::string link = dir + "/" + std::to_string(n) + "_" + files[n].filename().string();
        fs::create_symlink(fs::absolute(files[n]), link);
        args.push_back(link);
    }
    const test::RunResult run = test::runQuorvane(args, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int agreeing = 0;
    std::ostringstream report;
    for (size_t n = 0; n < files.size(); ++n) {
        const std::string base = dir + "/" + std::to_string(n) + "_" + files[n].filename().string();
        const std::string theirs = base + ".ansilove.png";
        const std::string command =
            "ansilove -q -b 9 -i -o '" + theirs + "' '" + base + "' >/dev/null 2>&1";
        RgbImage ours, reference;
        const bool drawn = std::system(command.c_str()) == 0 && readPng(theirs, &reference);
        ASSERT_TRUE(readPng(base + ".png", &ours)) << files[n];
        const double share = drawn ? agreement(ours, reference) : 0;
        const std::string name = files[n].filename().string();
        report << name << ": " << int(share * 1000) / 10.0 << "% of "
               << std::min(ours.height, reference.height) << " rows (" << ours.height << " / "
               << reference.height << ")\n";
        if (share >= 0.97) {
            ++agreeing;
        } else if (knownDifferences().count(name) == 0) {
            ADD_FAILURE() << name << " agrees on " << share * 100 << "% only";
        }
    }
    std::printf("%s", report.str().c_str());
    EXPECT_GE(agreeing * 100, int(files.size()) * 95) << agreeing << " of " << files.size();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
