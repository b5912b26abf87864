// Files larger than the old counters: a text of more line feeds than a 16-bit row holds, a
// BIN dump past 64 KB, a directory of more entries than the browser once took. Each is shown
// as far as the screen's memory goes and says where it stops, never wrapped or cut silently.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/text/bin_sauce.h"
#include "support/run_program.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::makeTempDir;
using test::runQuorvane;
using test::writeFile;

std::string screenText(const std::string& dumpPath) {
    test::ScreenDump dump;
    if (!test::loadDump(dumpPath, &dump)) return "";
    std::string all;
    for (const std::string& row : dump.text) all += row + "\n";
    return all;
}

TEST(HostLimits, ATextPastTheBufferSaysSoAndNeverWrapsToTheTop) {
    const std::string dir = makeTempDir();
    // 70,000 line feeds: past the buffer, and past what a 16-bit row counter holds.
    writeFile(dir + "/long.ans", "FIRST-LINE\r\n" + std::string(70000, '\n') + "LAST-LINE\r\n");
    auto r = runQuorvane(
        {"--headless", "--settings", "s.dat", "--keys",
         "wait:200 dump:notice.json wait:1500 dump:top.json", "--linger", "0", "-V", "long.ans"},
        dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(screenText(dir + "/notice.json").find("The text goes on past line 26010"),
              std::string::npos)
        << screenText(dir + "/notice.json");
    const std::string top = screenText(dir + "/top.json");
    EXPECT_NE(top.find("FIRST-LINE"), std::string::npos) << top;
    EXPECT_EQ(top.find("LAST-LINE"), std::string::npos) << "the last line was drawn at the top";
}

// The height of a PNG and whether anything but black is drawn in its last `rows` rows, read
// a row at a time: a picture a million rows tall is never held whole.
struct PngTail {
    uint32_t width = 0, height = 0;
    bool lastRowsDrawn = false;
};
PngTail readPngTail(const std::string& path, uint32_t rows) {
    PngTail tail;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return tail;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return tail;
    }
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);  // libpng refuses a million rows by default
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_packing(png);
    png_read_update_info(png, info);
    tail.width = png_get_image_width(png, info);
    tail.height = png_get_image_height(png, info);
    std::vector<uint8_t> row(png_get_rowbytes(png, info));
    for (uint32_t y = 0; y < tail.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        if (y + rows >= tail.height)
            for (uint8_t v : row) tail.lastRowsDrawn = tail.lastRowsDrawn || v != 0;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return tail;
}

TEST(HostLimits, TheExportHasNoLineLimit) {
    const std::string dir = makeTempDir();
    writeFile(dir + "/long.ans", "FIRST-LINE\r\n" + std::string(70000, '\n') + "LAST-LINE\r\n");
    auto r = runQuorvane({"--settings", "s.dat", "--export", "long.png", "long.ans"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Every line, the last one drawn at the bottom: 70,002 lines of 16 pixels.
    const PngTail tail = readPngTail(dir + "/long.png", 2 * 16);
    EXPECT_EQ(tail.width, 720u);
    EXPECT_EQ(tail.height, 70002u * 16);
    EXPECT_TRUE(tail.lastRowsDrawn);
}

// A BIN dump of 160 columns, each row filled with its own letter, with its SAUCE record.
std::string binDump(int rows) {
    std::string bytes;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 160; ++col) {
            bytes.push_back(static_cast<char>('A' + row % 26));
            bytes.push_back(0x07);
        }
    std::string sauce = "SAUCE00" + std::string(83, ' ') + std::string(4, '\0') + "\x05\x50";
    sauce.resize(128, '\0');
    return bytes + "\x1a" + sauce;
}

TEST(HostLimits, ABinDumpPast64KBScrollsAsFarAsTheScreenHolds) {
    EXPECT_EQ(binHeightFromLength(16129, 160), 50u);
    // 219 rows: 70,209 bytes, whose length modulo 65,536 once gave a height of 14.
    EXPECT_EQ(binHeightFromLength(219 * 320 + 129, 160), 219u);
    const std::string dir = makeTempDir();
    writeFile(dir + "/big.bin", binDump(219));
    auto r = runQuorvane({"--headless", "--settings", "s.dat", "--keys",
                          "wait:200 dump:notice.json wait:1500 +Down wait:3000 -Down wait:500 "
                          "dump:scrolled.json",
                          "--linger", "0", "-V", "big.bin"},
                         dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(screenText(dir + "/notice.json").find("The picture goes on past row 102"),
              std::string::npos)
        << screenText(dir + "/notice.json");
    test::ScreenDump scrolled;
    ASSERT_TRUE(test::loadDump(dir + "/scrolled.json", &scrolled));
    // Held Down glides to the last rows the screen's memory holds: rows 100 ('W') or 101
    // ('X', when the last scan line is panned in) at the bottom.
    const std::string bottom = scrolled.textAt(1, 25, 1);
    EXPECT_TRUE(bottom == "W" || bottom == "X") << screenText(dir + "/scrolled.json");
}

TEST(HostLimits, TheBrowserListsMoreThanSixThousandEntries) {
    const std::string dir = makeTempDir();
    for (int i = 0; i < 7000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/f%04d.ans", i);
        std::ofstream(dir + name) << "x\r\n";
    }
    auto r = runQuorvane(
        {"--headless", "--settings", "s.dat", "--keys",
         "wait:300 Esc wait:1500 End wait:300 dump:end.json", "--linger", "0", "-S:N", "."},
        dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string end = screenText(dir + "/end.json");
    EXPECT_NE(end.find("f6999.ans"), std::string::npos) << end;
}

}  // namespace
}  // namespace qv
