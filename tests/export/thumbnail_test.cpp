// The --thumbnail option as a file manager runs it: the picture the export makes, cut to the
// first screen for text and BIN dumps, scaled by area averaging so its longer side fits the
// size asked for; no settings file read or written.
#include "export/thumbnail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/renderer.h"
#include "screen/screen_capture.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

using test::Dir;
using test::example;

RgbImage loadPng(const std::string& path) {
    RgbImage image;
    EXPECT_TRUE(readPng(path, &image)) << path;
    return image;
}

RgbImage topRows(const RgbImage& image, int rows) {
    RgbImage top = image;
    top.height = std::min(rows, image.height);
    top.pixels.resize(static_cast<size_t>(top.width) * top.height);
    return top;
}

::testing::AssertionResult samePixels(const RgbImage& a, const RgbImage& b) {
    if (a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure()
               << a.width << "x" << a.height << " against " << b.width << "x" << b.height;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y))
                return ::testing::AssertionFailure() << "differ at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

TEST(Thumbnail, AreaAveragingKeepsTheShapeAndMixesWhatEachPixelCovers) {
    struct Case {
        int width, height, size, outWidth, outHeight;
    } cases[] = {
        {720, 400, 256, 256, 142},  // a text screen
        {640, 350, 128, 128, 70},   // a RIPscrip screen
        {1280, 400, 256, 256, 80},  // a 160-column BIN screen
        {3, 1000, 256, 1, 256},     // a sliver keeps at least one pixel
        {100, 50, 256, 100, 50},    // smaller than asked: its own size
    };
    for (const Case& c : cases) {
        RgbImage in, out;
        in.width = c.width;
        in.height = c.height;
        in.pixels.assign(static_cast<size_t>(c.width) * c.height, 0x123456);
        scaleToFit(in, c.size, &out);
        EXPECT_EQ(out.width, c.outWidth) << c.width << "x" << c.height;
        EXPECT_EQ(out.height, c.outHeight) << c.width << "x" << c.height;
        EXPECT_EQ(out.pixels[0], 0x123456u);  // a flat picture stays its colour
    }
    // Black and white columns, halved: grey. Thirds of a pixel mix by the area they cover.
    RgbImage stripes;
    stripes.width = 4;
    stripes.height = 2;
    stripes.pixels = {0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF};
    RgbImage half;
    scaleToFit(stripes, 2, &half);
    ASSERT_EQ(half.width, 2);
    EXPECT_EQ(half.pixels, (std::vector<uint32_t>{0x808080, 0x808080}));
    RgbImage three;
    three.width = 3;
    three.height = 1;
    three.pixels = {0xFF0000, 0x00FF00, 0x0000FF};
    RgbImage two;
    scaleToFit(three, 2, &two);
    // Each of the two covers one and a half: a whole end pixel and half of the green one.
    EXPECT_EQ(two.pixels, (std::vector<uint32_t>{0xAA5500, 0x0055AA}));
}

// Each kind of file: the thumbnail at a size larger than the first screen is that screen of
// the export pixel for pixel; at 256 it is that screen scaled.
TEST(Thumbnail, EachKindIsTheExportsFirstScreenScaled) {
    struct Case {
        const char* file;
        int width, height;  // of the unscaled thumbnail
    } cases[] = {
        {"night_tower.ans", 720, 400},       // the first 25 of its lines
        {"wide_hills.bin", 1280, 400},       // 25 of its 50 rows, at its SAUCE width
        {"night_harbour.rip", 640, 350},     // the finished screen
        {"pic-rings-colour.jpg", 640, 480},  // a picture at its own size
        {"pic-flame-256.pcx", 320, 200},
    };
    Dir d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::RunResult r = test::runQuorvane(
            {"--settings", d / "s.dat", "--export", d / "whole.png", example(c.file)}, d.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const RgbImage screen = topRows(loadPng(d / "whole.png"), c.height);
        r = test::runQuorvane({"--thumbnail", "4096", example(c.file), d / "big.png"}, d.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const RgbImage big = loadPng(d / "big.png");
        EXPECT_EQ(big.width, c.width);
        EXPECT_TRUE(samePixels(big, screen));
        r = test::runQuorvane({"--thumbnail", "256", example(c.file), d / "small.png"}, d.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        RgbImage expected;
        scaleToFit(screen, 256, &expected);
        const RgbImage small = loadPng(d / "small.png");
        EXPECT_EQ(std::max(small.width, small.height), 256);
        EXPECT_TRUE(samePixels(small, expected));
    }
}

// Pillow's box filter takes whole source pixels by their centres, which is the area average
// where the scale is a whole number: at those sizes the two agree, but for rounding.
TEST(Thumbnail, AreaAveragingAgreesWithPillowsBoxFilter) {
    const std::string python =
        fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : std::string("python3");
    if (std::system((python + " -c 'import PIL' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "Pillow is not installed";
    struct Case {
        std::string file;
        const char* size;  // a fifth of the longer side
    } cases[] = {{example("pic-rings-colour.jpg"), "128"}, {example("night_tower.ans"), "144"}};
    Dir d;
    for (const Case& c : cases) {
        const std::string& file = c.file;
        SCOPED_TRACE(file);
        test::RunResult r = test::runQuorvane(
            {"--settings", d / "s.dat", "--export", d / "whole.png", file}, d.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        r = test::runQuorvane({"--thumbnail", c.size, file, d / "small.png"}, d.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The first screen of a text: its top 400 rows.
        const std::string script =
            "import sys\n"
            "from PIL import Image, ImageChops\n"
            "whole = Image.open(sys.argv[1]).convert('RGB')\n"
            "if sys.argv[3].endswith('.ans'):\n"
            "    whole = whole.crop((0, 0, whole.width, min(whole.height, 400)))\n"
            "small = Image.open(sys.argv[2]).convert('RGB')\n"
            "box = whole.resize(small.size, Image.BOX)\n"
            "print(max(hi for lo, hi in ImageChops.difference(box, small).getextrema()))\n";
        test::writeFile(d / "compare.py", script);
        const std::string command = python + " " + d / "compare.py" + " " + d / "whole.png" + " " +
                                    d / "small.png" + " " + file + " > " + d / "difference.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_LE(std::stoi(test::readFile(d / "difference.txt")), 1)
            << "largest channel difference";
    }
}

// A text of 200,000 lines gives its first screen and nothing more; the settings of the user
// are neither read nor created.
TEST(Thumbnail, HugeTextGivesItsFirstScreenAndNoSettingsAreWritten) {
    Dir d;
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "\x1b[1;3" + std::to_string(i % 8) + "mline\r\n";
    test::writeFile(d / "huge.ans", text);
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", (d / "config").c_str(), 1);
    test::RunResult r = test::runQuorvane({"--thumbnail", "1024", d / "huge.ans", d / "t.png"});
    if (saved)
        ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RgbImage image = loadPng(d / "t.png");
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 400);
    EXPECT_FALSE(fs::exists(d / "config"));
}

// A picture no mode holds at its own size (the viewer shows it reduced) gives a thumbnail of
// the size asked for, not the picture at its own size.
TEST(Thumbnail, APictureLargerThanEveryModeIsScaledToo) {
    Dir d;
    const int width = 1400, height = 700;  // wider than the 1280-pixel modes
    const int rowBytes = width * 3;        // a multiple of 4
    std::string bmp = "BM";
    auto le32 = [&bmp](uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp += static_cast<char>(v >> (8 * i));
    };
    auto le16 = [&bmp](uint16_t v) {
        bmp += static_cast<char>(v);
        bmp += static_cast<char>(v >> 8);
    };
    le32(54 + rowBytes * height), le32(0), le32(54);
    le32(40), le32(width), le32(height), le16(1), le16(24), le32(0), le32(0), le32(0), le32(0);
    le32(0), le32(0);
    bmp.append(static_cast<size_t>(rowBytes) * height, '\x40');
    test::writeFile(d / "big.bmp", bmp);
    test::RunResult r = test::runQuorvane({"--thumbnail", "140", d / "big.bmp", d / "t.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RgbImage image = loadPng(d / "t.png");
    EXPECT_EQ(image.width, 140);
    EXPECT_EQ(image.height, 70);
    EXPECT_EQ(image.at(70, 35), 0x404040u);
}

// A BIN dump 4,000 cells wide (its width in TInfo1): the whole width of its first screen,
// scaled, drawn a few cells at a time.
TEST(Thumbnail, AVeryWideBinIsScaledWhole) {
    Dir d;
    const int width = 4000;
    std::string bytes;
    for (int i = 0; i < width * 30; ++i) bytes += i % width < width / 2 ? "\xDB\x0C" : "\xDB\x09";
    std::string sauce = "SAUCE00" + std::string(121, ' ');
    sauce[94] = 5;  // BinaryText
    sauce[95] = 0;  // no width in the file type: TInfo1 gives it
    sauce[96] = static_cast<char>(width & 0xFF);
    sauce[97] = static_cast<char>(width >> 8);
    test::writeFile(d / "wide.bin", bytes + "\x1a" + sauce);
    test::RunResult r = test::runQuorvane({"--thumbnail", "256", d / "wide.bin", d / "t.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const RgbImage image = loadPng(d / "t.png");
    ASSERT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 3);  // 400 of 32,000 pixels
    // Left half red, right half blue, each the mean of its full blocks.
    EXPECT_EQ(image.at(10, 1), 0xFF5555u);
    EXPECT_EQ(image.at(245, 1), 0x5555FFu);
}

TEST(Thumbnail, BadCommandLinesAndFiles) {
    Dir d;
    const std::string art = example("night_tower.ans");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--thumbnail", "0", art, d / "t.png"}, 2, "bad --thumbnail size"},
        {{"--thumbnail", "4097", art, d / "t.png"}, 2, "bad --thumbnail size"},
        {{"--thumbnail", "12x", art, d / "t.png"}, 2, "bad --thumbnail size"},
        {{"--thumbnail", "128", art}, 2, "needs a value"},
        {{"--thumbnail", "128", art, d / "t.png", "--export", d / "e.png"}, 2, "goes alone"},
        {{"--thumbnail", "128", d / "missing.ans", d / "t.png"}, 1, "cannot export"},
        {{"--thumbnail", "128", d / "same.ans", d / "same.ans"}, 2, "would overwrite"},
    };
    test::writeFile(d / "same.ans", "art\r\n");
    for (const Case& c : cases) {
        test::RunResult r = test::runQuorvane(c.args, d.path);
        EXPECT_EQ(r.exitCode, c.status) << c.args[1] << " " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(d / "t.png"));
    EXPECT_EQ(test::readFile(d / "same.ans"), "art\r\n");
}

}  // namespace
}  // namespace qv
