// Text-art formats other than ANSI and BIN, exported by the program and drawn by ansilove,
// an independent renderer, the same way: 8-pixel cells and iCE colours. Over the rows both
// pictures have, fewer than 2% of the pixels may differ, apart from the files listed with
// the reason. The samples were made by others; the fixtures here are our own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "screen/screen_capture.h"
#include "support/ansilove.h"
#include "support/run_program.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The samples of the formats ansilove reads, by extension (any case).
std::vector<fs::path> sampleFiles(const std::vector<std::string>& extensions) {
    std::vector<fs::path> files;
    const fs::path dir = fs::path(QV_SOURCE_DIR) / ".." / "shared" / "samples" / "formats";
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Where the program and ansilove differ on purpose, and why.
const std::map<std::string, const char*>& knownDifferences() {
    static const std::map<std::string, const char*> known = {};
    return known;
}

// Where the pictures differ in height on purpose, and why.
const std::map<std::string, const char*>& knownHeightDifferences() {
    static const std::map<std::string, const char*> known = {
        {"bs-alove.tnd",
         "ansilove leaves out the last row of this TundraDraw picture; the program shows every "
         "row the file draws"},
    };
    return known;
}

void expectAgreement(const std::string& dir, const std::vector<fs::path>& files) {
    std::string report;
    const std::vector<double> shares =
        test::agreementWithAnsilove(dir, files, {"-C:NI", "--export-cells", "8"}, "-q -i", &report);
    ASSERT_EQ(shares.size(), files.size());
    for (size_t n = 0; n < files.size(); ++n) {
        const std::string name = files[n].filename().string();
        if (shares[n] < 0.98 && knownDifferences().count(name) == 0)
            ADD_FAILURE() << name << " agrees on " << shares[n] * 100 << "% only";
        const std::string link = dir + "/" + std::to_string(n) + "_" + name;
        RgbImage ours, theirs;
        ASSERT_TRUE(readPng(link + ".png", &ours) && readPng(link + ".ansilove.png", &theirs));
        if (knownHeightDifferences().count(name) == 0) {
            EXPECT_EQ(ours.height, theirs.height) << name;
        } else {
            EXPECT_NE(ours.height, theirs.height)
                << name << ": " << knownHeightDifferences().at(name);
        }
    }
    std::printf("%s", report.c_str());
}

TEST(TextFormatsAnsilove, SamplesAgreeWithAnIndependentRenderer) {
    if (!test::ansiloveAvailable()) GTEST_SKIP() << "ansilove is not installed";
    const std::vector<fs::path> files = sampleFiles({".pcb", ".xb", ".adf", ".idf", ".tnd"});
    if (files.empty()) GTEST_SKIP() << "no samples";
    const std::string dir = test::makeTempDir();
    expectAgreement(dir, files);
    fs::remove_all(dir);
}

// Fixtures of our own: where ansilove reads a code otherwise than the program on purpose,
// the pictures must differ, and the reason is given.
TEST(TextFormatsAnsilove, FixturesAgreeWithAnIndependentRenderer) {
    if (!test::ansiloveAvailable()) GTEST_SKIP() << "ansilove is not installed";
    std::string colors;  // every @X colour over blocks and letters
    const char* hex = "0123456789ABCDEF";
    for (int bg = 0; bg < 16; ++bg) {
        for (int fg = 0; fg < 16; ++fg)
            colors += std::string("@X") + hex[bg] + hex[fg] + (fg % 2 ? "\xDC" : "A");
        colors += "@X07\r\n";
    }
    // iCE Draw pictures of 80x12: cells and runs in every colour, a font of stripes and
    // boxes, a palette of their own; the second has cells of character 1 beside the runs.
    auto idf = [](int lowest) {
        std::string f = std::string(
                            "\x04"
                            "1.4",
                            4) +
                        std::string("\0\0\0\0\x4F\0\x0B\0", 8);
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < 40; ++c) f += {char(lowest + (c * 7 + r) % 200), char(r * 21 + c)};
            f += std::string("\x01\0", 2) + char(40) + '\0' + char(0xB1) + char(r * 15 + 15);
        }
        for (int g = 0; g < 256; ++g)
            for (int line = 0; line < 16; ++line) f += char(line % 4 == g % 4 ? 0xFF : g ^ line);
        for (int i = 0; i < 48; ++i) f += char((i * 11) % 64);
        return f;
    };
    // XBin pictures of 80x12 with a 512-character font whose banks differ in every glyph,
    // and cells in every attribute. In the first, colours 8-15 of the palette are colours
    // 0-7, so attribute bit 3 changes only the glyph's bank.
    auto xbin512 = [](bool brightDiffers) {
        std::string f = std::string("XBIN\x1A\x50\0\x0C\0\x10\x1B", 11);
        for (int i = 0; i < 16; ++i) {
            const int c = brightDiffers ? i : i % 8;
            f += {char(c * 4), char(63 - c * 7 % 64), char(c * 9 % 64)};
        }
        for (int bank = 0; bank < 2; ++bank)
            for (int g = 0; g < 256; ++g)
                for (int line = 0; line < 16; ++line)
                    f += char(bank ? ~(g ^ line * 17) : g ^ line * 17);
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 80; ++c) f += {char((c * 7 + r) % 256), char(r * 80 + c)};
        return f;
    };
    // A TundraDraw picture of 80x12 in 24-bit colours, every cell its own pair.
    std::string tnd = std::string("\x18TUNDRA24", 9);
    for (int i = 0; i < 80 * 12; ++i)
        tnd += {'\x06',
                char(i % 3 ? 0xB1 : 'A' + i % 26),
                '\0',
                char(i),
                char(255 - i % 256),
                char(i / 4),
                '\0',
                char(i / 4),
                char(i * 3),
                char(0x80)};
    const std::vector<test::AnsiloveFixture> fixtures = {
        {"colors.pcb", colors, nullptr},
        {"runs.idf", idf(32), nullptr},
        {"ones.idf", idf(0),
         "ansilove starts a run at a cell of character 1 whatever its attribute; only the "
         "cell 0x0001 (character 1 on black) starts one"},
        {"position.pcb", "@X1Eleft@POS:40@@X4Fmiddle\r\n",
         "ansilove prints POS:40 as text; PCBoard pads with spaces to column 40"},
        {"at_signs.pcb", "@X07@@ at signs @@\r\n",
         "ansilove drops @@; PCBoard writes one @ for it"},
        {"font512.xb", xbin512(false), nullptr},
        {"font512_bright.xb", xbin512(true),
         "with a 512-character font, attribute bit 3 picks the glyph's bank; ansilove also keeps "
         "it in the foreground (colours 8-15), where the program leaves the eight colours of "
         "bits 0-2 as the format describes and a VGA set up for 512 characters shows"},
        {"colors.tnd", tnd, nullptr},
    };
    const std::string dir = test::makeTempDir();
    const std::vector<fs::path> files = test::writeFixtures(dir, fixtures);
    std::string report;
    const std::vector<double> shares =
        test::agreementWithAnsilove(dir, files, {"-C:NI", "--export-cells", "8"}, "-q -i", &report);
    ASSERT_EQ(shares.size(), files.size());
    for (size_t n = 0; n < files.size(); ++n) {
        if (fixtures[n].difference == nullptr)
            EXPECT_GE(shares[n], 0.98) << fixtures[n].name;
        else
            EXPECT_LT(shares[n], 0.98) << fixtures[n].name << ": " << fixtures[n].difference;
    }
    std::printf("%s", report.c_str());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
