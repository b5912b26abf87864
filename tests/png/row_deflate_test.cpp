// The row matcher's deflate data inflates, through zlib, to the bytes it was given: alone and
// as bands joined into one stream, on rows of text art and of a gradient, on bytes with
// nothing to match, on long runs, on a few bytes, and on symbols so skewed that Huffman codes
// must be cut to 15 bits; and pictures come out about as small as zlib's fastest level.
#include "png/row_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {
namespace {

std::vector<uint8_t> inflateAll(const std::vector<uint8_t>& deflated, bool* ended) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    std::vector<uint8_t> out(1 << 16);
    size_t used = 0;
    z.next_in = const_cast<Bytef*>(deflated.data());
    z.avail_in = static_cast<uInt>(deflated.size());
    int result = Z_OK;
    while (result == Z_OK) {
        if (used == out.size()) out.resize(out.size() * 2);
        z.next_out = out.data() + used;
        z.avail_out = static_cast<uInt>(out.size() - used);
        result = inflate(&z, Z_NO_FLUSH);
        used = out.size() - z.avail_out;
        if (result == Z_BUF_ERROR && z.avail_out != 0) break;  // input ran out
        if (result == Z_BUF_ERROR) result = Z_OK;
    }
    *ended = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    out.resize(used);
    return out;
}

uint32_t nextRandom(uint32_t* seed) {
    *seed = *seed * 1103515245u + 12345u;
    return *seed >> 16;
}

struct Input {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t rowBytes;
};

std::vector<Input> inputs() {
    std::vector<Input> all;
    uint32_t seed = 7;
    // Rows of 4-bit text art: cells repeat along a row and rows repeat a row or two apart.
    std::vector<uint8_t> art;
    for (int y = 0; y < 600; ++y) {
        art.push_back(0);
        for (int x = 0; x < 360; ++x)
            art.push_back(static_cast<uint8_t>(((x / 9 + y / 16) % 7) * 0x11 ^
                                               ((y % 2) ? 0x50 : 0x05) ^
                                               (x % 9 == y % 9 ? 0x0F : 0)));
    }
    all.push_back({"text_art", art, 361});
    // RGB rows of a grey radial gradient: no run of four bytes repeats nearby, but single
    // pixels do, a row up and a few pixels aside.
    std::vector<uint8_t> gradient;
    for (int y = 0; y < 256; ++y) {
        gradient.push_back(0);
        for (int x = 0; x < 256; ++x) {
            const int dx = x - 128, dy = y - 128;
            const auto grey =
                static_cast<uint8_t>(static_cast<int>(std::sqrt(dx * dx + dy * dy) * 4) & 255);
            gradient.insert(gradient.end(), {grey, grey, grey});
        }
    }
    all.push_back({"grey_gradient", gradient, 769});
    std::vector<uint8_t> noise(100000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(nextRandom(&seed));
    all.push_back({"noise", noise, 0});
    all.push_back({"one_long_run", std::vector<uint8_t>(300000, 0x44), 1000});
    all.push_back({"seven_bytes", {1, 2, 3, 1, 2, 3, 1}, 0});
    all.push_back({"one_byte", {9}, 2});
    // Symbol i about twice as common as symbol i+1, over 30 symbols: a plain Huffman code for
    // them is deeper than 15 bits.
    std::vector<uint8_t> skewed(400000);
    for (uint8_t& b : skewed) {
        const uint32_t r = nextRandom(&seed) | (nextRandom(&seed) << 15);
        int symbol = 0;
        while (symbol < 29 && !((r >> symbol) & 1)) ++symbol;
        b = static_cast<uint8_t>(symbol * 7);
    }
    all.push_back({"skewed_symbols", skewed, 0});
    return all;
}

TEST(RowDeflate, InflatesToTheSameBytesAloneAndAsJoinedBands) {
    for (const Input& input : inputs()) {
        SCOPED_TRACE(input.name);
        bool ended = false;
        const std::vector<uint8_t> whole =
            deflateRows(input.bytes.data(), input.bytes.size(), input.rowBytes, true);
        EXPECT_EQ(inflateAll(whole, &ended), input.bytes);
        EXPECT_TRUE(ended);
        // Three bands, each compressed on its own, joined into one stream.
        std::vector<uint8_t> joined;
        const size_t third = input.bytes.size() / 3;
        for (int band = 0; band < 3; ++band) {
            const size_t first = third * static_cast<size_t>(band);
            const size_t end = band == 2 ? input.bytes.size() : first + third;
            const std::vector<uint8_t> part =
                deflateRows(input.bytes.data() + first, end - first, input.rowBytes, band == 2);
            joined.insert(joined.end(), part.begin(), part.end());
        }
        EXPECT_EQ(inflateAll(joined, &ended), input.bytes);
        EXPECT_TRUE(ended);
    }
}

// Within a tenth of zlib's fastest level on the rows of text art and of an RGB gradient.
TEST(RowDeflate, PicturesCompressAsWellAsZlibsFastestLevel) {
    for (const Input& input : inputs()) {
        if (input.name != std::string("text_art") && input.name != std::string("grey_gradient"))
            continue;
        SCOPED_TRACE(input.name);
        const std::vector<uint8_t> ours =
            deflateRows(input.bytes.data(), input.bytes.size(), input.rowBytes, true);
        uLongf zlibSize = compressBound(static_cast<uLong>(input.bytes.size()));
        std::vector<uint8_t> zlibOut(zlibSize);
        ASSERT_EQ(compress2(zlibOut.data(), &zlibSize, input.bytes.data(),
                            static_cast<uLong>(input.bytes.size()), 1),
                  Z_OK);
        EXPECT_LE(ours.size(), zlibSize * 11 / 10);
    }
}

}  // namespace
}  // namespace qv
