// The --export options of the real program: text art equals the viewer's own screens
// scrolled over the file and stacked, pictures equal an independent decoder, and files that
// cannot be exported give a message and a non-zero status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/host.h"
#include "machine/renderer.h"
#include "screen/screen_capture.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/text_sauce_test.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

using test::Dir;
using test::example;

test::RunResult exportTo(const Dir& d, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--settings", d / "settings.dat"};
    args.insert(args.end(), extra.begin(), extra.end());
    return test::runQuorvane(args, d.path);
}

RgbImage loadPng(const std::string& path) {
    RgbImage image;
    EXPECT_TRUE(readPng(path, &image)) << path;
    return image;
}

// True when the screen shot equals the rows of the tall picture from pixel row top.
bool sameRows(const RgbImage& tall, int top, const RgbImage& shot) {
    if (shot.width != tall.width || top + shot.height > tall.height) return false;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) != tall.at(x, top + y)) return false;
    return true;
}

// A key script that scrolls the line viewer down in steps shorter than a screen and takes a
// picture after each, at virtual times where blinking characters are shown (the first 16 of
// every 32 frames), then one at the end.
struct ShotScript {
    std::string keys;
    double nowMs = 0;
    int shots = 0;

    void add(const std::string& token, double ms) {
        keys += " " + token;
        nowMs += ms;
    }
    void shot(const Dir& d) {
        double frame = nowMs / kFrameMs;
        double target = (std::floor(frame / 32) + 1) * 32 + 4;  // frame 4 of the next period
        add("wait:" + std::to_string(static_cast<int>((target - frame) * kFrameMs)),
            (target - frame) * kFrameMs);
        add("shot:" + d / ("shot" + std::to_string(shots++) + ".png"), 0);
    }
};

// Runs the viewer over the file, collects the shots and checks that each equals the exported
// picture at some row of text, that they start at the top, end at the bottom and leave no
// row of text out.
void expectStackedShotsEqualExport(const std::string& file, const std::vector<std::string>& sw) {
    Dir d;
    std::vector<std::string> exportArgs = {"--export", d / "all.png"};
    exportArgs.insert(exportArgs.end(), sw.begin(), sw.end());
    exportArgs.push_back(file);
    test::RunResult r = exportTo(d, exportArgs);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RgbImage tall = loadPng(d / "all.png");
    const int charHeight = 16;
    const int lines = tall.height / charHeight;
    ASSERT_GT(lines, 0);

    ShotScript script;
    script.add("wait:300", 300);
    script.shot(d);
    for (int steps = 0; steps < (lines + 9) / 10; ++steps) {
        script.add("+Down wait:130 -Down", 130);
        script.shot(d);
    }
    script.add("End", 200);
    script.shot(d);
    std::vector<std::string> viewArgs = {"--headless", "--keys", script.keys + " Esc",
                                         "--linger",   "100",    "-S:N"};
    viewArgs.insert(viewArgs.end(), sw.begin(), sw.end());
    viewArgs.insert(viewArgs.end(), {"-V", file});
    r = exportTo(d, viewArgs);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const int screenRows = std::min(lines, 25);
    int covered = 0;  // text rows of the picture seen in some shot, from the top
    int last = -1;
    for (int n = 0; n < script.shots; ++n) {
        RgbImage shot = loadPng(d / ("shot" + std::to_string(n) + ".png"));
        shot.height = screenRows * charHeight;  // a short text leaves the rest of the screen
        shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
        int found = -1;
        for (int line = std::max(last, 0); line + screenRows <= lines && found < 0; ++line)
            if (sameRows(tall, line * charHeight, shot)) found = line;
        ASSERT_GE(found, 0) << "shot " << n << " is nowhere in the export of " << file;
        ASSERT_LE(found, covered) << "rows " << covered << "-" << found << " never shown";
        covered = std::max(covered, found + screenRows);
        last = found;
    }
    EXPECT_EQ(covered, lines) << file;
}

TEST(Export, TextArtEqualsTheViewerScrolledAndStacked) {
    for (const std::vector<std::string>& sw :
         std::vector<std::vector<std::string>>{{}, {"-C:NI"}, {"-C:GI"}}) {
        SCOPED_TRACE(sw.empty() ? "defaults" : sw[0]);
        expectStackedShotsEqualExport(example("night_tower.ans"), sw);
        expectStackedShotsEqualExport(example("ice_bands.ice"), sw);
    }
}

TEST(Export, TextSizesAndCellWidths) {
    Dir d;
    struct Case {
        std::vector<std::string> args;
        int width, lineHeight;
    } cases[] = {
        {{"--export", d / "a.png"}, 720, 16},
        {{"--export", d / "b.png", "--export-cells", "8"}, 640, 16},
        {{"--export", d / "c.png", "-F:2"}, 720, 14},
        {{"--export", d / "d.png", "-F:4"}, 720, 8},
        {{"--export", d / "e.png", "-F:4", "--export-cells", "8"}, 640, 8},
    };
    test::writeFile(d / "three.ans", "one\r\ntwo\r\nthree");
    for (Case& c : cases) {
        c.args.push_back(d / "three.ans");
        test::RunResult r = exportTo(d, c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        RgbImage image = loadPng(c.args[1]);
        EXPECT_EQ(image.width, c.width) << c.args[1];
        EXPECT_EQ(image.height, 3 * c.lineHeight) << c.args[1];
    }
}

// --width gives text whose SAUCE record has no width its canvas, as a record would; a width
// the record gives stands. 120 cells and a line end: one row at 132, two at 80 or 100.
TEST(Export, WidthGivesTextWithoutARecordItsCanvas) {
    Dir d;
    const std::string line = std::string(120, 'x') + "\r\nend";
    texttest::SauceFields hundred;
    hundred.tInfo1 = 100;
    test::writeFile(d / "plain.ans", line);
    test::writeFile(d / "recorded.ans", line + texttest::sauceTail(hundred));
    struct Case {
        std::vector<std::string> args;
        int width, height;
    } cases[] = {
        {{"plain.ans"}, 80 * 8, 3 * 16},
        {{"--width", "132", "plain.ans"}, 132 * 8, 2 * 16},
        {{"--width", "132", "recorded.ans"}, 100 * 8, 3 * 16},
    };
    for (Case& c : cases) {
        std::vector<std::string> args = {"--export", d / "out.png", "--export-cells", "8"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.back() = d / args.back();
        const test::RunResult r = exportTo(d, args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const RgbImage image = loadPng(d / "out.png");
        EXPECT_EQ(image.width, c.width) << c.args.back();
        EXPECT_EQ(image.height, c.height) << c.args.back();
    }
    for (const char* bad : {"0", "256", "wide", ""}) {
        const test::RunResult r =
            exportTo(d, {"--width", bad, "--export", d / "out.png", d / "plain.ans"});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("--width"), std::string::npos) << r.err;
    }
}

// BBS colour codes: found by the content where it holds enough of them, chosen by --codes
// whatever it holds. Full blocks show each cell's foreground at its centre.
TEST(Export, CodesChooseTheColourCodesOfText) {
    Dir d;
    test::writeFile(d / "menu.ans", "|14\xDB|12\xDB|10\xDB");
    test::writeFile(d / "one.ans", "|14\xDB");
    test::writeFile(d / "wwiv.msg",
                    "\x03"
                    "4\xDB\x03"
                    "7\xDB");
    constexpr uint32_t kYellow = 0xFFFF55, kLightRed = 0xFF5555, kWhite = 0xFFFFFF,
                       kLightBlue = 0x5555FF, kGrey = 0xAAAAAA;
    struct Case {
        std::vector<std::string> args;
        uint32_t first, second;  // the colours at the centres of the first two cells
    } cases[] = {
        {{"menu.ans"}, kYellow, kLightRed},
        {{"--codes", "pipe", "one.ans"}, kYellow, 0},
        {{"--codes", "wwiv", "wwiv.msg"}, kWhite, kLightBlue},
        // '|' and '1' in light grey: no pixel of either stands at the cell's centre row
        // and column both, so look along the row for the glyph's colour instead.
        {{"--codes", "ansi", "menu.ans"}, 0, 0},
    };
    for (Case& c : cases) {
        std::vector<std::string> args = {"--export", d / "out.png", "--export-cells", "8"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.back() = d / args.back();
        const test::RunResult r = exportTo(d, args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const RgbImage image = loadPng(d / "out.png");
        const std::string name = c.args.back();
        if (c.first == 0) {
            // Read as ANSI: the first cell is a grey '|', no colour.
            bool grey = false;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 8; ++x) grey = grey || (image.at(x, y) & 0xFFFFFF) == kGrey;
            EXPECT_TRUE(grey) << name;
            continue;
        }
        EXPECT_EQ(image.at(4, 8) & 0xFFFFFF, c.first) << name;
        EXPECT_EQ(image.at(12, 8) & 0xFFFFFF, c.second) << name;
    }
    const test::RunResult r =
        exportTo(d, {"--codes", "teletext", "--export", d / "out.png", d / "menu.ans"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--codes"), std::string::npos) << r.err;
}

TEST(Export, BinIsWholeAtItsSauceWidthAsTheViewerShowsIt) {
    Dir d;
    test::RunResult r = exportTo(d, {"--export", d / "bin.png", example("wide_hills.bin")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RgbImage whole = loadPng(d / "bin.png");
    EXPECT_EQ(whole.width, 160 * 8);
    EXPECT_EQ(whole.height, 50 * 16);
    // The viewer's first screen is the top left corner.
    r = exportTo(d, {"--headless", "--keys", "wait:300 shot:" + d / "view.png" + " Esc", "--linger",
                     "100", "-V", example("wide_hills.bin")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RgbImage view = loadPng(d / "view.png");
    ASSERT_EQ(view.width, 640);
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            ASSERT_EQ(view.at(x, y), whole.at(x, y)) << x << "," << y;
}

// The record's letter spacing chooses the cells: 8 pixels for an 80x25 dump that asks for
// them, 9 for a tall 80-column one that asks (nothing pans sideways there).
TEST(Export, BinLetterSpacingFromTheRecord) {
    Dir d;
    struct Case {
        int rows;
        int flags;
        int width;
    } cases[] = {{25, 0, 720}, {25, 2, 640}, {50, 0, 640}, {50, 4, 720}};
    for (const Case& c : cases) {
        std::string bin(static_cast<size_t>(c.rows) * 160, '\x07');
        std::string sauce = "SAUCE00" + std::string(83, ' ') + std::string(4, '\0') + "\x05\x28";
        sauce.resize(128, '\0');
        sauce[105] = static_cast<char>(c.flags);
        test::writeFile(d / "b.bin", bin + "\x1a" + sauce);
        test::RunResult r = exportTo(d, {"--export", d / "b.png", d / "b.bin"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(loadPng(d / "b.png").width, c.width) << c.rows << " rows, flags " << c.flags;
    }
}

TEST(Export, RipIsTheFinishedScreen) {
    Dir d;
    test::RunResult r = exportTo(d, {"--export", d / "rip.png", example("night_harbour.rip")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = exportTo(d, {"--headless", "--keys", "wait:20000 shot:" + d / "view.png" + " Esc",
                     "--linger", "100", "-B:0", "-V", example("night_harbour.rip")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RgbImage exported = loadPng(d / "rip.png"), view = loadPng(d / "view.png");
    EXPECT_EQ(exported.width, 640);
    EXPECT_EQ(exported.height, 350);
    EXPECT_EQ(exported.pixels, view.pixels);
}

uint32_t viaDac(const uint8_t* e) {
    auto c = [](uint8_t v) { return uint32_t{dacTo8(static_cast<uint8_t>(v >> 2))}; };
    return (c(e[0]) << 16) | (c(e[1]) << 8) | c(e[2]);
}

// Largest difference of one component between the picture and the reference pixels,
// read either directly or through the 6-bit DAC.
int worstDifference(const RgbImage& got, const std::vector<uint8_t>& rgb, bool throughDac) {
    int worst = 0;
    for (int i = 0; i < got.width * got.height; ++i) {
        const uint8_t* e = &rgb[static_cast<size_t>(i) * 3];
        uint32_t want = throughDac ? viaDac(e) : (uint32_t{e[0]} << 16) | (e[1] << 8) | e[2];
        for (int shift : {16, 8, 0})
            worst = std::max(worst, std::abs(static_cast<int>((got.pixels[i] >> shift) & 255) -
                                             static_cast<int>((want >> shift) & 255)));
    }
    return worst;
}

bool readPpm(const std::string& path, int* w, int* h, std::vector<uint8_t>* rgb) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    if (!(in >> magic >> *w >> *h >> max) || magic != "P6") return false;
    in.get();
    rgb->resize(static_cast<size_t>(*w) * *h * 3);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(rgb->data()), rgb->size()));
}

TEST(Export, PicturesAtTheirOwnSizeEqualAnIndependentDecoder) {
    if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
        GTEST_SKIP() << "Pillow is not installed";
    Dir d;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(test::sourceDir() + "/examples")) {
        std::string ext = e.path().extension().string();
        if (ext == ".gif" || ext == ".bmp" || ext == ".pcx" || ext == ".jpg")
            files.push_back(e.path().string());
    }
    ASSERT_FALSE(files.empty());
    std::vector<std::string> args = {"--export-dir", d / "out"};
    args.insert(args.end(), files.begin(), files.end());
    test::RunResult r = exportTo(d, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    fs::create_directories(d / "ref");
    {
        std::string command = "/usr/bin/python3 " + test::sourceDir() +
                              "/tests/formats/picture/picture_pillow_decode.py " + d / "ref";
        FILE* pipe = popen(command.c_str(), "w");
        ASSERT_NE(pipe, nullptr);
        for (const std::string& f : files) std::fprintf(pipe, "%s\n", f.c_str());
        ASSERT_EQ(pclose(pipe), 0);
    }
    for (size_t n = 0; n < files.size(); ++n) {
        const std::string name = fs::path(files[n]).filename().string();
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(readPpm(d / ("ref/" + std::to_string(n) + ".ppm"), &w, &h, &rgb)) << name;
        const RgbImage got = loadPng(d / ("out/" + name + ".png"));
        ASSERT_EQ(got.width, w) << name;
        ASSERT_EQ(got.height, h) << name;
        const int allowed = fs::path(files[n]).extension() == ".jpg" ? 2 : 0;
        const int worst =
            std::min(worstDifference(got, rgb, false), worstDifference(got, rgb, true));
        EXPECT_LE(worst, allowed) << name;
    }
}

TEST(Export, FilesThatCannotBeExportedGiveAMessage) {
    Dir d;
    std::string cut(300, '\0');  // a BIN without a SAUCE record
    test::writeFile(d / "nosauce.bin", cut);
    test::writeFile(d / "bad.gif", "GIF89a\x10");
    test::writeFile(d / "tool.exe", "MZ");
    // A bitmap 65,540 pixels wide: refused with the decoder's reason, not cut to 4 pixels.
    std::string wide("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x04\0\x01\0\x02\0\0\0", 26);
    wide += std::string("\x01\0\x18\0", 4) + std::string(24, '\0') + std::string(64, '\x7f');
    test::writeFile(d / "wide.bmp", wide);
    ASSERT_EQ(::mkfifo((d / "fifo.ans").c_str(), 0644), 0);
    // 80 MB of a 160-column BIN (a sparse file), its width in a SAUCE record at the end.
    {
        std::ofstream huge(d / "huge.bin", std::ios::binary);
        huge.seekp(80 << 20);
        std::string sauce = "\x1aSAUCE00" + std::string(83, ' ');
        sauce += std::string(4, '\0') + "\x05\x50" + std::string(32, '\0');
        huge << sauce;
    }
    struct Case {
        std::string file, message;
    } cases[] = {
        {d / "missing.ans", "No such file or directory"},
        {d / "fifo.ans", "it is not a regular file"},
        {d / "huge.bin", "too large to export: larger than the 64 MB a cell picture may have"},
        {d / "nosauce.bin", "width of the BIN dump is unknown"},
        {d / "bad.gif", "cannot be read"},
        {d / "wide.bmp", "cannot be read (damaged or cut short): a size of 65540 x 2 is more"},
        {d / "tool.exe", "a program, not a picture"},
        {d.path, "it is a directory"},
    };
    for (const Case& c : cases) {
        test::RunResult r = exportTo(d, {"--export", d / "out.png", c.file});
        EXPECT_EQ(r.exitCode, 1) << c.file;
        EXPECT_NE(r.err.find("quorvane: cannot export " + c.file + ": "), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(d / "out.png")) << c.file;
    }
    // One bad file among good ones: the others are written, the status tells.
    test::RunResult r =
        exportTo(d, {"--export-dir", d / "many", d / "missing.ans", example("ice_bands.ice")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(fs::exists(d / "many/ice_bands.ice.png"));
    // Command lines that do not add up.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--export", d / "x.png"},
             {"--export", d / "x.png", example("ice_bands.ice"), example("night_tower.ans")},
             {"--export", d / "x.png", "-Q:1", example("ice_bands.ice")},
             {"--export-cells", "7", "--export", d / "x.png", example("ice_bands.ice")},
             {"--export", d / "x.png", "--export-dir", d.path, example("ice_bands.ice")}}) {
        r = exportTo(d, args);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_NE(r.err.find("quorvane: "), std::string::npos) << r.err;
    }
    // An unwritable output, with the system's reason.
    r = exportTo(d, {"--export", d / "no/such/dir/x.png", example("ice_bands.ice")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write " + d / "no/such/dir/x.png" + ": No such file or directory"),
              std::string::npos)
        << r.err;
}

// A damaged picture of a fixed size is refused with its decoder's reason after the result's
// words, as its viewer says it.
TEST(Export, DamagedFixedCanvasesSayWhy) {
    Dir d;
    const struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"palette.xb", std::string("XBIN\x1A\x50\0\x01\0\x10\x01", 11), "the palette is cut short"},
        {"short.adf", std::string(101, '\x01'), "the palette or font is cut short"},
        {"short.idf", std::string(100, '\x04'), "the header, font or palette is cut short"},
        {"plain.tnd", "not a TundraDraw file", "no TundraDraw header"},
    };
    for (const Case& c : cases) {
        test::writeFile(d / c.name, c.bytes);
        const test::RunResult r = exportTo(d, {"--export", d / "out.png", d / c.name});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_NE(r.err.find("cannot be read (damaged or cut short): " + std::string(c.reason)),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(d / "out.png")) << c.name;
    }
}

TEST(Export, CommandLinesThatWouldLoseDataOrNeverEnd) {
    Dir d;
    test::writeFile(d / "a.ans", "hello\r\n");
    test::writeFile(d / "-x.ans", "dash\r\n");
    // Empty or non-finite values are usage errors, not an interactive window or a run that
    // never ends.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--export", "", d / "a.ans"},
             {"--export-dir", "", d / "a.ans"},
             {"--settings", "", "--export", d / "o.png", d / "a.ans"},
             {"--headless", "--linger", "nan"},
             {"--headless", "--linger", "inf"},
             {"--window-scale", "3x", "--headless"}}) {
        test::RunResult r = test::runQuorvane(args, d.path);
        EXPECT_EQ(r.exitCode, 2) << args[0] << " " << args[1];
        EXPECT_NE(r.err.find("quorvane: "), std::string::npos) << r.err;
    }
    // A picture over its own source, directly or through the export directory.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--export", d / "a.ans", d / "a.ans"},
             {"--export", "a.ans", "a.ans"},
             {"--export-dir", d.path, d / "a.ans", d / "a.ans.png"}}) {
        test::writeFile(d / "a.ans.png", "not a picture");
        test::RunResult r = exportTo(d, args);
        EXPECT_EQ(r.exitCode, 2) << args[1];
        EXPECT_NE(r.err.find("nothing was exported"), std::string::npos) << r.err;
        EXPECT_EQ(test::readFile(d / "a.ans"), "hello\r\n");
        EXPECT_EQ(test::readFile(d / "a.ans.png"), "not a picture");
    }
    // After "--" a name that starts with "-" is a file.
    test::RunResult r = exportTo(d, {"--export", d / "dash.png", "--", "-x.ans"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(d / "dash.png"));
}

}  // namespace
}  // namespace qv
