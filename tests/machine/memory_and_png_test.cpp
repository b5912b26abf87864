// Graphics memory cleared by mode sets however it was written, expanded memory zero when
// allocated again, zeroed blocks cleared exactly, and palette PNG pictures that read back as
// the same pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/ems.h"
#include "machine/video.h"
#include "machine/zeroed_bytes.h"
#include "screen/screen_capture.h"

namespace {

TEST(Video, ModeSetClearsGraphicsMemoryWrittenThroughWindowOrPointer) {
    qv::Video v;
    v.vesaSetMode(0x11B);
    const uint8_t byte = 0x5A;
    v.vesaSetWindow(0, 40);  // near the end of graphics memory
    v.writeWindow(100, &byte, 1);
    v.biosSetMode(0x13);
    const uint32_t at = 40u * 64 * 1024 + 100;
    EXPECT_EQ(v.graphicsMemory()[at], 0);
    // Writes through the pointer are not tracked byte by byte: the next set clears it all.
    v.graphicsMemory()[qv::Video::kGraphicsMemoryBytes - 1] = 7;
    v.biosSetMode(0x12);
    EXPECT_EQ(
        static_cast<const qv::Video&>(v).graphicsMemory()[qv::Video::kGraphicsMemoryBytes - 1], 0);
}

// Small blocks are cleared byte by byte, large ones give whole pages back: either way exactly
// the front goes to zero and the rest keeps its bytes.
TEST(ZeroedBytes, ZeroFrontClearsExactlyTheFront) {
    for (size_t size : {size_t{100}, size_t{4} << 20}) {
        qv::ZeroedBytes block(size);
        std::fill(block.data(), block.data() + size, 0xAB);
        block.prefault(size);
        const size_t front = size / 2 + size / 7;  // not on a page boundary
        block.zeroFront(front);
        EXPECT_EQ(std::count(block.data(), block.data() + front, 0), static_cast<long>(front));
        EXPECT_EQ(std::count(block.data() + front, block.data() + size, 0xAB),
                  static_cast<long>(size - front))
            << size;
    }
}

TEST(ExpandedMemory, PagesAreZeroWhenAllocatedAgain) {
    qv::EmsStore ems;
    ems.configure(true, 8);
    uint16_t handle = 0;
    ASSERT_EQ(ems.allocate(4, &handle), 0);
    ASSERT_EQ(ems.map(0, 3, handle), 0);
    ems.physicalPage(0)[10] = 0xEE;
    ASSERT_EQ(ems.release(handle), 0);
    ASSERT_EQ(ems.allocate(4, &handle), 0);
    ASSERT_EQ(ems.map(0, 3, handle), 0);
    EXPECT_EQ(ems.physicalPage(0)[10], 0);
}

// Ten colours: the indices' or (up to 15) passes the palette size though each is inside it.
struct PaletteCase {
    const char* name;
    int width;
    int colors;  // 16 or fewer: 4 bits a pixel
};

class PalettePng : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PalettePng, ReadsBackAsTheSamePixels) {
    const PaletteCase c = GetParam();
    std::vector<uint32_t> palette(static_cast<size_t>(c.colors));
    for (int i = 0; i < c.colors; ++i)
        palette[static_cast<size_t>(i)] = 0x010203u * static_cast<uint32_t>(i) ^ 0x804020u;
    const int height = 3;
    std::vector<uint32_t> indices(static_cast<size_t>(c.width) * height);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint32_t>((i * 7) % c.colors);
    const std::string path = testing::TempDir() + "palette_" + c.name + ".png";
    qv::PngWriter writer;
    ASSERT_TRUE(writer.open(path, c.width, height, palette.data(), c.colors));
    EXPECT_FALSE(writer.writeRows(indices.data(), 1));  // a palette picture takes indices
    ASSERT_TRUE(writer.writeIndexRows(indices.data(), 1));
    ASSERT_TRUE(writer.writeIndexRows(indices.data() + c.width, height - 1));
    ASSERT_TRUE(writer.close());
    qv::RgbImage image;
    ASSERT_TRUE(qv::readPng(path, &image));
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, height);
    for (size_t i = 0; i < indices.size(); ++i)
        ASSERT_EQ(image.pixels[i], palette[indices[i]]) << "pixel " << i;
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Table, PalettePng,
                         ::testing::Values(PaletteCase{"odd_width_4bit", 7, 16},
                                           PaletteCase{"one_pixel", 1, 2},
                                           PaletteCase{"ten_colours", 9, 10},
                                           PaletteCase{"8bit", 33, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PalettePng, IndexPastThePaletteFailsAndLeavesNoFile) {
    const uint32_t palette[10] = {};
    // 12 is past the palette of 10.
    const std::vector<uint32_t> row = {8, 3, 12, 0};
    const std::string path = testing::TempDir() + "palette_bad.png";
    {
        qv::PngWriter writer;
        ASSERT_TRUE(writer.open(path, 4, 1, palette, 10));
        EXPECT_FALSE(writer.writeIndexRows(row.data(), 1));
        EXPECT_FALSE(writer.close());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
