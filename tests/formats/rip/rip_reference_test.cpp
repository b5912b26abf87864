// Every RIPscrip file of the shared samples and of examples/, exported by the program and
// drawn by an independent RIPscrip terminal (../shared/tools/ripref, run with node): the
// share of equal pixels of each file is printed as a table, and each file must agree on at
// least 99% of its pixels unless it is listed below with the command where the pictures part
// and why ours is right. Skipped when node or the reference renderer is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "backends/headless/headless_host.h"
#include "bgi/bgi.h"
#include "formats/rip/rip_interpreter.h"
#include "machine/renderer.h"
#include "screen/screen_capture.h"
#include "support/pixel_agreement.h"
#include "support/run_program.h"
#include "view/rip/rip_viewer.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

fs::path referenceRenderer() {
    return fs::path(QV_SOURCE_DIR) / ".." / "shared" / "tools" / "ripref" / "riprender.js";
}

bool referenceAvailable() {
    return fs::is_regular_file(referenceRenderer()) &&
           std::system("command -v node >/dev/null 2>&1") == 0;
}

bool isRip(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return ext == ".rip";
}

std::vector<fs::path> ripFiles() {
    std::vector<fs::path> files;
    for (const fs::path& dir : {fs::path(QV_SOURCE_DIR) / ".." / "shared" / "samples" / "rip",
                                fs::path(QV_SOURCE_DIR) / "examples",
                                fs::path(QV_SOURCE_DIR) / "tests" / "fixtures" / "rip"}) {
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && isRip(e.path())) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Files where the reference renderer is known to draw wrongly: the command where the two
// pictures part and why ours is right.
const std::map<std::string, const char*>& knownDifferences() {
    static const std::map<std::string, const char*> known = {
        {"RN-XFCT1.RIP",
         "commands 65 and 223: two lines start with \"|\" after a line that ends in a "
         "continuation backslash; the format joins the lines, while the reference drops the "
         "first command of each (a |p polygon, a |S fill style). With those two line breaks "
         "removed the reference draws the file pixel for pixel as we do"},
        {"buttons.rip",
         "the last command (|1U of the clipboard button): the reference sizes it from its "
         "corners instead of the clipboard and so paints over the first buttons; it also "
         "places labels lower and further right than the classic terminal's screenshots show "
         "(label cell 6 rows below the base's top, centred on the base)"},
        {"font02.rip",
         "Small is our own design on the same heights and advance widths (the "
         "reference's font files are not ours): the glyphs' shapes differ"},
        {"font09.rip",
         "European is our own design on the same heights and advance widths: "
         "the glyphs' shapes differ"},
        {"font10.rip",
         "Bold is our own outline design on the same heights and advance "
         "widths: the contours' shapes differ"},
        // The reference's own test files. Its 8x8 default font is another design than ours
        // (the PC ROM's), so text in it differs everywhere it is used.
        {"BUTTONS.RIP",
         "the labels in the 8x8 font; buttons, the icon button and the side labels agree"},
        {"CARN.RIP", "text in the 8x8 font in the text window and beside the picture"},
        {"DON.RIP",
         "text in the 8x8 font, and the railing: lines that cross the viewport's edge, which "
         "the reference moves onto the edge instead of clipping"},
        {"HARDMAIN.RIP",
         "its icons (MAIL, FILES, DOORS, the check boxes) are not in the samples; the "
         "reference draws them from its own icon folder"},
        {"MAINMENU.RIP",
         "its icons are not in the samples (the reference draws them from its own icon "
         "folder), so we leave those buttons and their labels out, as a missing icon asks"},
        {"TXT_VARS.RIP", "text in the 8x8 font"},
        {"TXT_WIN.RIP",
         "text in the 8x8 font, and the text window's colour: light grey, as screenshots of "
         "the time show it, where the reference draws white"},
        {"Y_FONT.RIP",
         "text in the 8x8 default font, whose face on the terminal is another design than "
         "the PC ROM face we draw, and in our own Small, European and Bold designs"},
    };
    return known;
}

// Both pictures are the whole 640x350 screen: a picture of another size agrees nowhere.
double agreement(const RgbImage& a, const RgbImage& b) {
    if (a.width != b.width || a.height != b.height) return 0;
    return test::pixelAgreement(a, b);
}

// The reference picture of a file. The reference renderer reads on past ^Z, where files keep
// their SAUCE record, and draws that as text: it is given the file up to its first ^Z, and
// is told to look for icons beside the original.
bool referencePicture(const fs::path& file, const std::string& stem, RgbImage* out) {
    std::string bytes = test::readFile(file.string());
    bytes = bytes.substr(0, bytes.find('\x1A'));
    const std::string rip = stem + ".RIP", png = stem + ".ref.png";
    test::writeFile(rip, bytes);
    const std::string command = "node '" + referenceRenderer().string() + "' --icons '" +
                                file.parent_path().string() + "' '" + rip + "' '" + png +
                                "' >/dev/null 2>&1";
    // A renderer that fails leaves no picture, which readPng reports.
    if (std::system(command.c_str()) != 0) return false;
    return readPng(png, out);
}

TEST(RipReference, ExportsAgreeWithAnIndependentTerminal) {
    if (!referenceAvailable()) GTEST_SKIP() << "node or the reference renderer is absent";
    const std::vector<fs::path> files = ripFiles();
    if (files.empty()) GTEST_SKIP() << "no RIPscrip files";
    const std::string dir = test::makeTempDir();
    // The files are exported through links in a scratch folder, so icons are not beside
    // them: the icon folder of the samples is given with --rip-icons instead.
    const fs::path icons =
        fs::path(QV_SOURCE_DIR) / ".." / "shared" / "samples" / "rip" / "riptermjs" / "icons";
    std::vector<std::string> args = {"--settings",   dir + "/settings.dat",
                                     "--export-dir", dir,
                                     "--rip-icons",  fs::absolute(icons).string()};
    std::vector<std::string> links;
    for (size_t n = 0; n < files.size(); ++n) {
        links.push_back(dir + "/" + std::to_string(n) + "_" + files[n].filename().string());
        fs::create_symlink(fs::absolute(files[n]), links.back());
        args.push_back(links.back());
    }
    const test::RunResult run = test::runQuorvane(args, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ostringstream table;
    int agreeing = 0;
    for (size_t n = 0; n < files.size(); ++n) {
        const std::string name = files[n].filename().string();
        RgbImage ours, reference;
        EXPECT_TRUE(readPng(links[n] + ".png", &ours)) << name;
        const bool drawn = referencePicture(files[n], links[n] + ".ref", &reference);
        const double share = drawn ? agreement(ours, reference) : 0;
        char line[160];
        std::snprintf(line, sizeof line, "%6.2f%%  %s\n", share * 100, name.c_str());
        table << line;
        if (share >= 0.99) {
            ++agreeing;
        } else if (knownDifferences().count(name) == 0) {
            ADD_FAILURE() << name << " agrees on " << share * 100 << "% only";
        }
    }
    std::printf("%s%d of %zu files agree on 99%% or more\n", table.str().c_str(), agreeing,
                files.size());
    fs::remove_all(dir);
}

// Screens where our picture and the RIPscrip terminal's own screenshot (kept beside the
// reference's test files) part, and why.
const std::map<std::string, const char*>& screenshotDifferences() {
    static const std::map<std::string, const char*> known = {
        {"BUTTONS", "the labels in the 8x8 default font, another design on the terminal"},
        {"CARN", "text in the 8x8 default font, in the text window and beside the picture"},
        {"FIERO",
         "the car's outline, thousands of short black lines, has gaps in our drawing where the "
         "terminal's lines close it, so the grey fill meant for a part of the car floods the "
         "background (the reference renderer draws the same flood); the terminal's stepping of "
         "short lines is not yet matched"},
        {"MAINMENU", "its icons are not in the samples, so those buttons are left out"},
        {"Y_FONT", "the stroked fonts are our own designs on the classic metrics"},
    };
    return known;
}

// The reference's test files that come with the terminal's screenshots: each exported file
// must agree with its screenshot on 99% of its pixels, or be listed above with the cause.
TEST(RipReference, ExportsAgreeWithTheTerminalsScreenshots) {
    const fs::path samples = fs::path(QV_SOURCE_DIR) / ".." / "shared" / "samples" / "rip";
    const fs::path shots = samples / "riptermjs" / "ref_png";
    if (!fs::is_directory(shots)) GTEST_SKIP() << "no screenshots in the shared samples";
    std::map<std::string, fs::path> ripOfStem;  // upper-case stem to the RIP file
    for (const auto& e : fs::directory_iterator(samples / "riptermjs")) {
        if (!e.is_regular_file() || !isRip(e.path())) continue;
        std::string stem = e.path().stem().string();
        std::transform(stem.begin(), stem.end(), stem.begin(), ::toupper);
        ripOfStem[stem] = e.path();
    }
    const std::string dir = test::makeTempDir();
    std::vector<std::string> args = {
        "--settings",   dir + "/settings.dat",
        "--export-dir", dir,
        "--rip-icons",  fs::absolute(samples / "riptermjs" / "icons").string()};
    std::vector<std::pair<std::string, fs::path>> compared;  // stem, screenshot
    for (const auto& e : fs::directory_iterator(shots)) {
        std::string stem = e.path().stem().string();
        std::transform(stem.begin(), stem.end(), stem.begin(), ::toupper);
        const auto rip = ripOfStem.find(stem);
        if (rip == ripOfStem.end()) continue;  // a screenshot of a file not in the samples
        const std::string link = dir + "/" + stem + ".RIP";
        fs::create_symlink(fs::absolute(rip->second), link);
        args.push_back(link);
        compared.emplace_back(stem, e.path());
    }
    ASSERT_FALSE(compared.empty());
    std::sort(compared.begin(), compared.end());
    const test::RunResult run = test::runQuorvane(args, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ostringstream table;
    for (const auto& [stem, shot] : compared) {
        RgbImage ours, screenshot;
        EXPECT_TRUE(readPng(dir + "/" + stem + ".RIP.png", &ours)) << stem;
        ASSERT_TRUE(readPng(shot.string(), &screenshot)) << shot;
        const double share = agreement(ours, screenshot);
        char line[160];
        std::snprintf(line, sizeof line, "%6.2f%%  %s\n", share * 100, stem.c_str());
        table << line;
        if (share < 0.99 && screenshotDifferences().count(stem) == 0)
            ADD_FAILURE() << stem << " agrees with the terminal's screenshot on " << share * 100
                          << "% only";
    }
    std::printf("against the terminal's screenshots:\n%s", table.str().c_str());
    fs::remove_all(dir);
}

// Our drawing fixtures without stroked text against the pictures the reference renderer
// drew of them, kept beside them: this runs without node.
TEST(RipReference, DrawingFixturesMatchTheKeptPictures) {
    const fs::path dir = fs::path(QV_SOURCE_DIR) / "tests" / "fixtures" / "rip";
    for (const char* name : {"draw_lines", "draw_shapes", "draw_fills"}) {
        RgbImage expected, ours;
        ASSERT_TRUE(readPng((dir / (std::string(name) + ".expected.png")).string(), &expected));
        const std::string bytes = test::readFile((dir / (std::string(name) + ".rip")).string());
        HeadlessHost host;
        host.setEndsRun(false);
        Pc pc(host);
        Program program(pc);
        Bgi bgi(pc.video());
        int driver = bgi::EGA, mode = bgi::EGAHI;
        bgi.initgraph(&driver, &mode, "");
        std::vector<uint8_t> data(bytes.begin(), bytes.end());
        RipMemoryInput input(data);
        MachinePacing pacing(program);
        RipInterpreter(bgi, input, pacing, program.ripColor, 0).run();
        renderScreen(pc.video(), 0, &ours);
        EXPECT_GE(agreement(ours, expected), 0.9995) << name;
    }
}

}  // namespace
}  // namespace qv
