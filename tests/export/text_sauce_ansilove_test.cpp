// Text samples whose SAUCE record sets a width, flags or a font, exported by the program and
// drawn by ansilove -S (which follows the record too), compared pixel by pixel; and for each
// such sample, the export has the record's width, cell width and cell height. Apart from the
// files listed with their reason, under 1% of the pixels differ (the rest is where the two
// 437 faces draw a glyph differently, and rows past the art's end that one of the two adds).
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

#include "data/fonts.h"
#include "dos/files.h"
#include "formats/sauce/sauce_record.h"
#include "formats/text/text_font.h"
#include "screen/screen_capture.h"
#include "screen/settings.h"
#include "support/ansilove.h"
#include "support/run_program.h"
#include "support/text_sauce_test.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

SauceRecord recordOf(const fs::path& path) {
    SauceRecord r;
    readSauceFile(path.string(), &r);
    return r;
}

// Character art whose record sets a width, flags or a font.
std::vector<fs::path> sauceSamples() {
    std::vector<fs::path> files;
    const fs::path dir = fs::path(QV_SOURCE_DIR) / ".." / "shared" / "samples" / "ans";
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        const SauceRecord r = recordOf(e.path());
        if (r.isCharacterArt() && r.fileType <= 2 &&
            ((r.tInfo[0] != 0 && r.tInfo[0] != 80) || r.flags != 0 || !r.font.empty()))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Settings with iCE colours off, so that the record's flag decides, and 80x25.
void writeSettings(const std::string& path) {
    Settings s;
    s.setDefaults();
    s.setIceColor(false);
    s.setFontIndex(0);
    File f;
    ASSERT_TRUE(f.open(path, File::Mode::Create));
    f.write(s.bytes().data(), s.bytes().size());
}

// The share of pixels of the area both pictures have that differ by more than a few steps
// of 8-bit scaling in any component.
double differing(const RgbImage& a, const RgbImage& b) {
    const int height = std::min(a.height, b.height), width = std::min(a.width, b.width);
    if (height == 0 || width == 0) return 1;
    size_t differ = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = a.at(x, y), q = b.at(x, y);
            for (int shift : {16, 8, 0})
                if (std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)) > 8) {
                    ++differ;
                    break;
                }
        }
    return double(differ) / (double(height) * width);
}

// Where the two differ by more than 1%, and why.
const std::map<std::string, const char*>& knownDifferences() {
    static const std::map<std::string, const char*> known = {
        {"controlcharacters.ans",
         "the file shows TAB, CR and ^Z as characters to draw; the program reads them as the DOS "
         "console does (TAB moves to the next stop, ^Z ends the art)"},
    };
    return known;
}

TEST(TextSauceSamples, ExportsFollowTheRecordAndAgreeWithAnsilove) {
    const std::vector<fs::path> files = sauceSamples();
    if (files.empty()) GTEST_SKIP() << "no samples";
    const std::string dir = test::makeTempDir();
    writeSettings(dir + "/settings.dat");
    const bool compare = test::ansiloveAvailable();
    std::ostringstream report;
    for (size_t n = 0; n < files.size(); ++n) {
        const SauceRecord r = recordOf(files[n]);
        const std::string link = dir + "/" + std::to_string(n) + "_" + files[n].filename().string();
        fs::create_symlink(fs::absolute(files[n]), link);
        // ansilove draws 8-pixel cells unless the record asks for 9: so does the export here.
        const bool nine = r.letterSpacing() == 9;
        const test::RunResult run =
            test::runQuorvane({"--settings", dir + "/settings.dat", "--export-cells",
                               nine ? "9" : "8", "--export", link + ".png", link},
                              dir);
        ASSERT_EQ(run.exitCode, 0) << files[n] << run.err;
        RgbImage ours;
        ASSERT_TRUE(readPng(link + ".png", &ours));
        const TextFont font = textFontNamed(r.font);
        EXPECT_EQ(ours.width, r.characterWidth() * (nine && !font.eightPixelCells ? 9 : 8))
            << files[n];
        EXPECT_EQ(ours.height % font.height, 0) << files[n];
        if (!compare) continue;
        const std::string theirs = link + ".ansilove.png";
        const std::string command =
            "ansilove -q -S -o '" + theirs + "' '" + link + "' >/dev/null 2>&1";
        RgbImage reference;
        if (std::system(command.c_str()) != 0 || !readPng(theirs, &reference)) {
            report << files[n].filename().string() << ": ansilove drew nothing\n";
            continue;
        }
        const double share = differing(ours, reference);
        report << files[n].filename().string() << " (" << r.characterWidth() << " cols, flags "
               << int(r.flags) << ", '" << r.font << "'): " << int(share * 10000) / 100.0
               << "% differ, " << ours.width << "x" << ours.height << " / " << reference.width
               << "x" << reference.height << "\n";
        const std::string name = files[n].filename().string();
        if (share >= 0.01 && knownDifferences().count(name) == 0)
            ADD_FAILURE() << name << ": " << share * 100 << "% of the pixels differ";
    }
    std::printf("%s", report.str().c_str());
    fs::remove_all(dir);
}

// The legacy aspect of the record: 25 rows stretched as a 4:3 tube showed them. With 9-pixel
// cells both stretch by 1.35; with 8-pixel ones the screen was 640 pixels wide, so the program
// stretches by 1.2 where ansilove keeps 1.35.
TEST(TextSauceSamples, LegacyAspectAgainstAnsilove) {
    if (!test::ansiloveAvailable()) GTEST_SKIP() << "ansilove is not installed";
    const std::string dir = test::makeTempDir();
    writeSettings(dir + "/settings.dat");
    std::string lines;
    for (int i = 0; i < 25; ++i) lines += "\x1b[1;3" + std::to_string(i % 7 + 1) + "mline\r\n";
    struct Case {
        uint8_t flags;
        int cells;
        bool agree;
    } cases[] = {{8 | 4, 9, true}, {8 | 2, 8, false}};
    for (const Case& c : cases) {
        texttest::SauceFields f;
        f.flags = c.flags;
        const std::string file = dir + "/legacy" + std::to_string(c.cells) + ".ans";
        test::writeFile(file, lines + texttest::sauceTail(f));
        ASSERT_EQ(test::runQuorvane({"--settings", dir + "/settings.dat", "--export-cells",
                                     std::to_string(c.cells), "--export", file + ".png", file},
                                    dir)
                      .exitCode,
                  0);
        const std::string command =
            "ansilove -q -S -o '" + file + ".ansilove.png' '" + file + "' >/dev/null 2>&1";
        RgbImage ours, reference;
        ASSERT_TRUE(readPng(file + ".png", &ours));
        ASSERT_TRUE(std::system(command.c_str()) == 0 &&
                    readPng(file + ".ansilove.png", &reference));
        EXPECT_EQ(ours.height, c.cells == 9 ? 540 : 480);
        if (c.agree) {
            EXPECT_EQ(ours.height, reference.height);
            EXPECT_LT(differing(ours, reference), 0.01);
        } else {
            EXPECT_NE(ours.height, reference.height) << "ansilove stretches 8-pixel cells by 1.35";
        }
    }
    fs::remove_all(dir);
}

// Each Amiga face a record can name, on the printable ASCII and Latin-1 bytes in two colour
// pairs: 8-pixel cells without being asked, the face's glyph for each byte (Latin-1 order,
// not 437's), as ansilove draws them.
TEST(TextSauceSamples, AmigaFacesAgreeWithAnsilove) {
    if (!test::ansiloveAvailable()) GTEST_SKIP() << "ansilove is not installed";
    const std::string dir = test::makeTempDir();
    writeSettings(dir + "/settings.dat");
    std::string art = "\x1b[0;1;37m";
    for (int c = 0x20; c < 0x7F; ++c) {
        art += static_cast<char>(c);
        if (c % 48 == 47) art += "\r\n";
    }
    art += "\r\n\x1b[0;33;44m";
    for (int c = 0xA0; c < 0x100; ++c) {
        art += static_cast<char>(c);
        if (c % 48 == 47) art += "\r\n";
    }
    art += "\x1b[0m\r\n";
    for (int i = 0; i < kAmigaFontCount; ++i) {
        const std::string name = kAmigaFonts[i].name;
        texttest::SauceFields f;
        f.tInfo1 = 80;
        f.font = name;
        const std::string file = std::string("amiga") + std::to_string(i) + ".ans";
        const std::vector<fs::path> files =
            test::writeFixtures(dir, {{file.c_str(), art + texttest::sauceTail(f), nullptr}});
        // ansilove -S does not know the name "Amiga Topaz 1" and draws IBM VGA for it: it is
        // given that face (its topaz500) by name instead.
        const std::string flags = name == "Amiga Topaz 1" ? "-q -f topaz500" : "-q -S";
        std::string report;
        const std::vector<double> shares =
            test::agreementWithAnsilove(dir, files, {}, flags, &report);
        std::printf("%s: %s", name.c_str(), report.c_str());
        RgbImage ours;
        ASSERT_TRUE(readPng(dir + "/0_" + file + ".png", &ours));
        EXPECT_EQ(ours.width, 80 * 8) << name;
        EXPECT_GT(shares[0], 0.99) << name;
        fs::remove(dir + "/0_" + file);
        fs::remove(dir + "/0_" + file + ".png");
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
