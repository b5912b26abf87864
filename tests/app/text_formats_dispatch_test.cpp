// Files of the formats beside ANSI found by their SAUCE record or signature whatever their
// extension, and bad ones exported with a clear message, through the program's export.
#include <gtest/gtest.h>

#include <string>

#include "machine/renderer.h"
#include "screen/screen_capture.h"
#include "support/run_program.h"

namespace qv {
namespace {

// A SAUCE record (no comments) of the data type and file type, TInfo1 = width.
std::string sauce(int dataType, int fileType, int width) {
    std::string r =
        "\x1A"
        "SAUCE00";
    r += std::string(35 + 20 + 20, ' ') + "20240101";
    r += std::string(4, '\0');
    r += char(dataType);
    r += char(fileType);
    r += char(width & 255);
    r += char(width >> 8);
    r += std::string(128 - 98, '\0');
    return r;
}

struct Exported {
    int exitCode = -1;
    RgbImage image;
    bool written = false;
    std::string err;
};

Exported exportOne(const std::string& dir, const std::string& name, const std::string& bytes) {
    test::writeFile(dir + "/" + name, bytes);
    const test::RunResult run =
        test::runQuorvane({"--settings", dir + "/settings.dat", "-C:NI", "--export-cells", "8",
                           "--export-dir", dir, dir + "/" + name},
                          dir);
    Exported e;
    e.exitCode = run.exitCode;
    e.err = run.err + run.out;
    e.written = readPng(dir + "/" + name + ".png", &e.image);
    return e;
}

TEST(TextFormatsDispatch, ByRecordOrSignatureWhateverTheExtension) {
    const std::string dir = test::makeTempDir();
    // PCBoard by its record, 40 columns wide: @X1F gives white on blue.
    Exported pcb = exportOne(dir, "codes.txt", "@X1F" + std::string(50, '\xDB') + sauce(1, 4, 40));
    ASSERT_TRUE(pcb.written) << pcb.err;
    EXPECT_EQ(pcb.image.width, 40 * 8);
    EXPECT_EQ(pcb.image.height, 2 * 16);
    EXPECT_EQ(pcb.image.at(0, 0) & 0xFFFFFF, 0xFFFFFFu);  // the full block in bright white
    // XBin by its signature: 3x1 cells, no record.
    const std::string xb = std::string("XBIN\x1A\x03\0\x01\0\x10\0", 11) +
                           "A\x1F"
                           "B\x2E"
                           "C\x4F";
    Exported sig = exportOne(dir, "picture.dat", xb);
    ASSERT_TRUE(sig.written) << sig.err;
    EXPECT_EQ(sig.image.width, 3 * 8);
    EXPECT_EQ(sig.image.height, 16);
    // BinaryText by its record: 80 columns (file type 40), 2 rows.
    std::string bin;
    for (int i = 0; i < 160; ++i) bin += std::string("\xDB\x0C", 2);
    Exported binText = exportOne(dir, "dump.ans", bin + sauce(5, 40, 0));
    ASSERT_TRUE(binText.written) << binText.err;
    EXPECT_EQ(binText.image.height, 2 * 16);
    EXPECT_EQ(binText.image.at(0, 0) & 0xFFFFFF, 0xFF5555u);  // bright red, not text art
}

TEST(TextFormatsDispatch, BadFilesGiveAClearMessage) {
    const std::string dir = test::makeTempDir();
    for (const char* name : {"bad.xb", "bad.adf", "bad.idf", "bad.tnd"}) {
        Exported e = exportOne(dir, name, "not a picture of that kind");
        EXPECT_FALSE(e.written) << name;
        EXPECT_NE(e.err.find("cannot be read"), std::string::npos) << name << ": " << e.err;
    }
}

// The viewer loads an XBin's palette into the DAC entries of the attribute colours and its
// font into the font memory, and shows its cells in text memory, panning them.
TEST(TextFormatsDispatch, XBinViewerLoadsItsPaletteAndFont) {
    const std::string dir = test::makeTempDir();
    std::string palette(48, '\0');
    palette[3] = 63;           // colour 1: red
    palette[14 * 3 + 2] = 40;  // colour 14 (DAC entry 62): dark blue
    std::string font(8 * 256, '\0');
    for (int line = 0; line < 8; ++line) font['A' * 8 + line] = char(0x81);
    std::string xb = std::string("XBIN\x1A\x64\0\x1E\0\x08\x03", 11) + palette + font;
    for (int i = 0; i < 100 * 30; ++i) xb += "A\x1E";
    test::writeFile(dir + "/pic.xb", xb);
    const std::string dump = dir + "/shown.json";
    const test::RunResult run =
        test::runQuorvane({"--headless", "--settings", dir + "/S", "--keys",
                           "wait:1500 dump:" + dump + " Esc wait:400 Esc", "-V", "pic.xb"},
                          dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    test::ScreenDump d;
    ASSERT_TRUE(test::loadDump(dump, &d));
    EXPECT_EQ(d.mode, 3);
    EXPECT_EQ(d.dac[1], "ff0000");
    EXPECT_EQ(d.dac[62], "0000a2");
    EXPECT_EQ(d.attrAt(1, 1), 0x1E);
    EXPECT_EQ(d.rows, 400 / 8);  // the font's 8 lines a row
}

// The viewer's first screen and the export of the same 80x25 picture, 8-pixel cells each.
struct ViewAndExport {
    RgbImage view, exported;
};
ViewAndExport viewAndExport(const std::string& dir, const std::string& name,
                            const std::string& bytes) {
    ViewAndExport both;
    Exported e = exportOne(dir, name, bytes);
    EXPECT_TRUE(e.written) << name << ": " << e.err;
    both.exported = e.image;
    const std::string shot = dir + "/" + name + ".view.png";
    const test::RunResult run =
        test::runQuorvane({"--headless", "--settings", dir + "/S", "--keys",
                           "wait:1500 shot:" + shot + " Esc wait:400 Esc", "-V", name},
                          dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(readPng(shot, &both.view)) << name;
    return both;
}

// An XBin with a 512-character font: cells with attribute bit 3 set draw the second 256
// glyphs, in the colour of bits 0-2; the viewer's screen and the export show the same.
TEST(TextFormatsDispatch, XBin512CharacterFontInTheViewerAndTheExport) {
    const std::string dir = test::makeTempDir();
    std::string palette;
    for (int i = 0; i < 16; ++i) palette += {char(i * 4), char(63 - i * 4), char(i * 2)};
    // The first bank's glyphs light their left half, the second bank's their right half.
    const std::string font = std::string(256 * 16, '\xF0') + std::string(256 * 16, '\x0F');
    std::string xb = std::string("XBIN\x1A\x50\0\x19\0\x10\x1B", 11) + palette + font;
    for (int i = 0; i < 80 * 25; ++i) xb += {'A', char(i & 0x7F)};
    const ViewAndExport both = viewAndExport(dir, "font512.xb", xb);
    ASSERT_EQ(both.exported.width, 640);
    ASSERT_EQ(both.exported.height, 400);
    EXPECT_EQ(both.view.pixels, both.exported.pixels);
    auto color = [&](int i) {
        const auto c = [](char v) { return uint32_t{dacTo8(uint8_t(v))}; };
        return c(palette[i * 3]) << 16 | c(palette[i * 3 + 1]) << 8 | c(palette[i * 3 + 2]);
    };
    // Cell 0x1C: bank two's right half in colour 4 on colour 1; cell 0x14: bank one's left half.
    EXPECT_EQ(both.exported.at(0x1C * 8, 3) & 0xFFFFFF, color(1));
    EXPECT_EQ(both.exported.at(0x1C * 8 + 7, 3) & 0xFFFFFF, color(4));
    EXPECT_EQ(both.exported.at(0x14 * 8, 3) & 0xFFFFFF, color(4));
    EXPECT_EQ(both.exported.at(0x14 * 8 + 7, 3) & 0xFFFFFF, color(1));
}

// TundraDraw cells keep their 24-bit colours, in the viewer and in the export alike.
TEST(TextFormatsDispatch, TundraCellsKeepTheir24BitColours) {
    const std::string dir = test::makeTempDir();
    std::string tnd = std::string("\x18TUNDRA24", 9);
    for (int i = 0; i < 80 * 25; ++i) {
        // A full block (foreground) or a space (background) in colours no text colour has.
        tnd += {'\x06', i % 2 ? '\xDB' : ' ', '\0',       char(i), char(0x40), char(i / 8),
                '\0',   char(i / 8),          char(0x13), char(i)};
    }
    const ViewAndExport both = viewAndExport(dir, "colors.tnd", tnd);
    ASSERT_EQ(both.exported.width, 640);
    ASSERT_EQ(both.exported.height, 400);
    EXPECT_EQ(both.view.pixels, both.exported.pixels);
    for (int i : {0, 1, 0x151, 0x7CF}) {
        const uint32_t fg = uint32_t(i & 255) << 16 | 0x40 << 8 | ((i / 8) & 255);
        const uint32_t bg = uint32_t((i / 8) & 255) << 16 | 0x13 << 8 | (i & 255);
        EXPECT_EQ(both.exported.at(i % 80 * 8 + 3, i / 80 * 16 + 5) & 0xFFFFFF, i % 2 ? fg : bg)
            << i;
    }
    // The thumbnail of a picture smaller than its size is the export's picture.
    const test::RunResult run = test::runQuorvane(
        {"--thumbnail", "1024", dir + "/colors.tnd", dir + "/thumbnail.png"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    RgbImage thumbnail;
    ASSERT_TRUE(readPng(dir + "/thumbnail.png", &thumbnail));
    EXPECT_EQ(thumbnail.pixels, both.exported.pixels);
}

}  // namespace
}  // namespace qv
