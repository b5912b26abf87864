#include "view/picture/picture_display.h"

#include <gtest/gtest.h>

#include <numeric>

#include "formats/byte_stream.h"
#include "support/picture_support.h"
#include "view/picture/picture_screen.h"

namespace qv {
namespace {

using picture_test::Machine;

TEST(PictureDisplay, ChoosesTheSmallestListedModeForSizeAndPixelType) {
    Machine m;
    struct Case {
        uint16_t w, h;
        PixelType type;
        uint16_t mode;
    };
    const Case cases[] = {
        {320, 200, 8, 0x13},     {321, 200, 8, 0x100},  {640, 400, 8, 0x100},
        {640, 401, 8, 0x101},    {640, 481, 8, 0},      {641, 481, 8, 0x103},
        {1280, 1024, 8, 0x107},  {1281, 1, 8, 0},       {1, 1, 2, 0x13},
        {700, 700, 10, 0x105},   {300, 200, 15, 0x10D}, {301, 200, 15, 0x110},
        {320, 200, 16, 0x10E},   {320, 200, 24, 0x10F}, {640, 480, 24, 0x112},
        {1280, 1024, 24, 0x11B}, {1281, 1024, 24, 0},   {65535, 65535, 8, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseVideoMode(m.p, c.w, c.h, c.type), c.mode)
            << c.w << "x" << c.h << " type " << int(c.type);
    }
    for (PixelType type : {1, 3, 4, 5, 9, 32}) {
        EXPECT_EQ(chooseVideoMode(m.p, 10, 10, type), 0) << int(type);
        EXPECT_EQ(chooseVideoMode(m.p, 1000, 700, type), 0) << int(type);
    }
}

TEST(PictureDisplay, VesaModesMustBeInTheCardsList) {
    Machine m;
    m.p.vesaModeList = {0x101, 0x112};
    EXPECT_EQ(chooseVideoMode(m.p, 640, 400, 8), 0);
    EXPECT_EQ(chooseVideoMode(m.p, 640, 480, 8), 0x101);
    EXPECT_EQ(chooseVideoMode(m.p, 640, 480, 24), 0x112);
    m.p.vesaModeList.clear();
    EXPECT_EQ(chooseVideoMode(m.p, 640, 480, 8), 0);
    EXPECT_EQ(chooseVideoMode(m.p, 320, 200, 8), 0x13);
}

TEST(PictureDisplay, ModeTablesAgree) {
    const auto& d = modeDescriptors();
    const auto& r = modeRoutines();
    for (int i = 0; i < kPictureModeCount; ++i) {
        EXPECT_EQ(d[i].mode, r[i].mode);
        EXPECT_EQ(r[i].putRow, d[i].mode == 0x13 ? &putRow13h : &putRowBanked);
        EXPECT_EQ(r[i].setPalette != nullptr, d[i].colours == 256);
    }
    EXPECT_EQ(findModeDescriptor(0x42).mode, 0);
    EXPECT_EQ(findModeDescriptor(0x115).width, 800);
}

// Rows in mode 100h (640 bytes a line) land at y * 640 + x in video memory, split across
// the 64 KB banks where they cross one.
TEST(PictureDisplay, BankedRowsSplitAtTheBankBoundary) {
    Machine m;
    PictureDisplay display(m.p, 0x100);
    ASSERT_FALSE(display.failed());
    std::vector<uint8_t> row(640);
    std::iota(row.begin(), row.end(), 0);
    const uint8_t* memory = m.pc.video().graphicsMemory();

    putRowBanked(m.p, row.data(), 640, 0, 102);  // starts at 65280: 256 + 384 bytes
    EXPECT_TRUE(std::equal(row.begin(), row.end(), memory + 65280));
    EXPECT_EQ(m.pc.video().windowBase(), 65536u);

    // Ends exactly at 65536: one piece, bank 0 stays selected.
    putRowBanked(m.p, row.data(), 256, 384, 101);
    EXPECT_TRUE(std::equal(row.begin(), row.begin() + 256, memory + 65280));
    EXPECT_EQ(m.pc.video().windowBase(), 0u);
}

TEST(PictureDisplay, SetBankCountsInGranularityUnits) {
    Machine m;
    m.pc.video().setWindowGranularityKb(4);
    ASSERT_EQ(setVideoMode(m.p, 0x101), 1);
    ASSERT_EQ(m.p.modeInfo.winGranularity, 4);
    setBank(m.p, 3);  // window position 48
    EXPECT_EQ(m.pc.video().windowBase(), 3u * 65536u);
    const uint8_t pixel = 7;
    putRowBanked(m.p, &pixel, 1, 10, 300);  // 192010: bank 2
    EXPECT_EQ(m.pc.video().graphicsMemory()[300 * 640 + 10], 7);
}

TEST(PictureDisplay, RowsAreClippedToTheScreen) {
    Machine m;
    PictureDisplay display(m.p, 0x13);
    ASSERT_FALSE(display.failed());
    std::vector<uint8_t> row(400, 9);
    const uint8_t* memory = m.pc.video().graphicsMemory();
    display.putRow(row.data(), 400, -40, 0);  // wider than the screen on both sides
    EXPECT_EQ(memory[0], 9);
    EXPECT_EQ(memory[319], 9);
    EXPECT_EQ(memory[320], 0);  // not wrapped onto the next line
    display.putRow(row.data(), 10, 0, 200);
    display.putRow(row.data(), 10, 0, -1);
    display.putRow(row.data(), 10, 320, 5);
    EXPECT_EQ(std::count(memory, memory + 64000, 9), 320);

    PictureDisplay direct(m.p, 0x10F);
    ASSERT_FALSE(direct.failed());
    std::vector<uint8_t> rgb(3 * 330, 5);
    direct.putRow(rgb.data(), 330, -5, 199);
    const uint8_t* last = m.pc.video().graphicsMemory() + 199 * m.p.modeInfo.bytesPerScanLine;
    EXPECT_EQ(std::count(last, last + 3 * 320, 5), 3 * 320);
    EXPECT_EQ(last[3 * 320], 0);
}

TEST(PictureDisplay, PaletteComponentsAreShiftedToSixBits) {
    Machine m;
    ASSERT_EQ(setVideoMode(m.p, 0x13), 1);
    const auto before = m.pc.video().dac();
    std::vector<uint8_t> rgb(768);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(255 - i % 256);
    rgb[0] = 255;
    rgb[1] = 3;
    rgb[2] = 128;

    setDacPalette(m.p, rgb.data(), 16);
    const auto& dac = m.pc.video().dac();
    EXPECT_EQ(dac[0], 63);
    EXPECT_EQ(dac[1], 0);
    EXPECT_EQ(dac[2], 32);
    EXPECT_EQ(dac[47], rgb[47] >> 2);
    EXPECT_TRUE(std::equal(before.begin() + 48, before.end(), dac.begin() + 48));

    setDacPalette(m.p, rgb.data(), 0);  // 0 means all 256
    for (int i = 0; i < 768; ++i) ASSERT_EQ(dac[i], rgb[i] >> 2) << i;
}

TEST(PictureDisplay, DisplayCentresAndReportsFailure) {
    Machine m;
    PictureDisplay display(m.p, 0x13);
    EXPECT_EQ(display.centreX(100), 110);
    EXPECT_EQ(display.centreY(50), 75);
    EXPECT_EQ(display.centreX(321), 0);  // -1 / 2 truncates towards zero
    EXPECT_EQ(display.centreX(330), -5);
    m.p.vesaModeList.clear();
    Machine noVesa(MachineConfig{.vesa = false});
    PictureDisplay refused(noVesa.p, 0x101);
    EXPECT_TRUE(refused.failed());
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The same answers from a file and from the bytes in memory.
TEST(ByteStream, ReadsSeeksAndReportsTheEnd) {
    picture_test::Machine m;
    picture_test::Bytes bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    const std::string path = m.p.currentDirectory + m.write("s", bytes);
    for (const bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "memory" : "file");
        ByteStream in;
        if (inMemory)
            in.openMemory(bytes.data(), bytes.size());
        else
            ASSERT_TRUE(in.open(path));
        EXPECT_EQ(in.getByte(), 0);
        picture_test::Bytes big(100000);
        EXPECT_EQ(in.read(big.data(), big.size()), big.size());  // larger than the buffer
        EXPECT_EQ(big[0], bytes[1]);
        EXPECT_EQ(in.tell(), 100001);
        ASSERT_TRUE(in.seekStart(100000));
        EXPECT_EQ(in.getByte(), bytes[100000]);
        ASSERT_TRUE(in.seekStart(5));
        EXPECT_EQ(in.getByte(), bytes[5]);
        ASSERT_TRUE(in.seekStart(199999));
        EXPECT_EQ(in.getByte(), bytes[199999]);
        EXPECT_FALSE(in.eof());
        EXPECT_EQ(in.getByte(), -1);
        EXPECT_TRUE(in.eof());
        ASSERT_TRUE(in.seekStart(0));  // a seek clears the end
        EXPECT_FALSE(in.eof());
        EXPECT_EQ(in.length(), 200000);
        ASSERT_TRUE(in.seekStart(199990));
        EXPECT_EQ(in.read(big.data(), 100), 10u);  // a read past the end stops there
        EXPECT_TRUE(in.eof());
    }
}

// A picture no mode holds goes to the largest mode, in direct colour, reduced by the
// smallest whole factor that fits (2600 wide: 1:3), each square averaged; a band whose
// rows did not all come is put on the screen when the picture ends.
TEST(PictureScreen, LargerThanEveryModeIsAveragedDownInTheLargestMode) {
    Machine m;
    PictureScreen screen(m.p);
    ASSERT_EQ(screen.open(2600, 5, kPixelPalette), kViewOk);
    EXPECT_EQ(m.mode(), 0x11B);
    EXPECT_EQ(screen.scale(), 3);
    EXPECT_EQ(m.host.shownScale, 3);  // the window's title says "1:3"
    const uint8_t palette[6] = {0, 0, 0, 90, 180, 255};
    screen.setPalette(palette, 2);
    std::vector<uint8_t> row(2600, 0), blank(2600, 0);
    row[0] = row[1] = 1;  // two of the nine pixels of the first square
    screen.putRow(row.data(), 2600, 0, 0);
    screen.putRow(blank.data(), 2600, 0, 1);
    screen.putRow(blank.data(), 2600, 0, 2);
    const int x0 = (1280 - 867) / 2, y0 = (1024 - 2) / 2;
    EXPECT_EQ(m.pixel(x0, y0), (20u << 16) | (40u << 8) | 57u);
    screen.putRow(row.data(), 2600, 0, 3);  // row 4 never comes
    EXPECT_EQ(m.pixel(x0, y0 + 1), 0u);
    screen.finish();
    EXPECT_EQ(m.pixel(x0, y0 + 1), (30u << 16) | (60u << 8) | 85u);  // the row missing is black
    ASSERT_NE(screen.fullPicture(), nullptr);
    EXPECT_EQ(screen.fullPicture()->at(1, 3), (90u << 16) | (180u << 8) | 255u);
}

// A band drawn again (the next image of an animation) is shown when that image is
// finished, not averaged again for each of its rows.
TEST(PictureScreen, ABandDrawnAgainIsShownWhenTheImageIsFinished) {
    Machine m;
    PictureScreen screen(m.p);
    ASSERT_EQ(screen.open(2600, 3, kPixelPalette), kViewOk);
    ASSERT_EQ(screen.scale(), 3);
    const uint8_t palette[6] = {0, 0, 0, 90, 180, 255};
    screen.setPalette(palette, 2);
    std::vector<uint8_t> blank(2600, 0), lit(2600, 1);
    for (int y = 0; y < 3; ++y) screen.putRow(blank.data(), 2600, 0, y);
    const int x0 = (1280 - 867) / 2, y0 = (1024 - 1) / 2;
    EXPECT_EQ(m.pixel(x0, y0), 0u);
    for (int y = 0; y < 3; ++y) screen.putRow(lit.data(), 2600, 0, y);
    EXPECT_EQ(m.pixel(x0, y0), 0u);
    screen.finish();
    EXPECT_EQ(m.pixel(x0, y0), (90u << 16) | (180u << 8) | 255u);
}

// 640 x 481 fits the largest mode but no mode of its own (a picture up to 640 wide never
// moves on to 800 x 600): it is shown at 1:1 in the largest mode, its palette looked up.
TEST(PictureScreen, APalettePictureWithoutAModeOfItsOwnIsShownInDirectColour) {
    Machine m;
    PictureScreen screen(m.p);
    ASSERT_EQ(screen.open(640, 481, kPixelPalette), kViewOk);
    EXPECT_EQ(m.mode(), 0x11B);
    EXPECT_EQ(screen.scale(), 1);
    const uint8_t palette[6] = {0, 0, 0, 90, 180, 255};
    screen.setPalette(palette, 2);
    std::vector<uint8_t> row(640, 1);
    screen.putRow(row.data(), 640, 0, 0);
    EXPECT_EQ(m.pixel(320, 271), (90u << 16) | (180u << 8) | 255u);
}

}  // namespace
}  // namespace qv
