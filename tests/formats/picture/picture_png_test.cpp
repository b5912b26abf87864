// PNG pictures the library hands out in more than one pass or width of sample, made here by
// the library's own writer so that each fixture shows one cause.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/picture_support.h"
#include "support/viewers.h"

namespace qv {
namespace {

using picture_test::Machine;

// Writes a greyscale PNG of 16-bit samples, big-endian as the format stores them.
bool writeGrey16(const std::string& path, int width, int height,
                 const std::vector<uint16_t>& samples, bool interlaced) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16,
                 PNG_COLOR_TYPE_GRAY, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(samples[i] >> 8);
        bytes[2 * i + 1] = static_cast<uint8_t>(samples[i]);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[y] = bytes.data() + static_cast<size_t>(y) * width * 2;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// Each 16-bit sample shows as its upper byte, the 8-bit level it stands for, whether the
// rows come in one pass or in the seven passes of an interlaced file.
TEST(PicturePng, SixteenBitGreyShowsItsUpperByteInterlacedOrNot) {
    constexpr int kWidth = 37, kHeight = 23;
    std::vector<uint16_t> samples(static_cast<size_t>(kWidth) * kHeight);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint16_t>((i * 2477u + 0x00FF * (i % 3)) & 0xFFFF);
    for (bool interlaced : {false, true}) {
        Machine m;
        ASSERT_TRUE(
            writeGrey16((m.dir / "grey16.png").string(), kWidth, kHeight, samples, interlaced));
        ASSERT_EQ(viewPng(m.p, "grey16.png"), kViewOk) << interlaced;
        const RgbImage screen = m.screen();
        const int x0 = (screen.width - kWidth) / 2, y0 = (screen.height - kHeight) / 2;
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t level = samples[static_cast<size_t>(y) * kWidth + x] >> 8;
                const uint32_t want = (uint32_t{level} << 16) | (level << 8) | level;
                if ((screen.at(x0 + x, y0 + y) & 0xFFFFFF) != want) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << (interlaced ? "interlaced" : "one pass");
    }
}

}  // namespace
}  // namespace qv
