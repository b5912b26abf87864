// The TundraDraw decoder on streams built here: position, colour and literal codes, wrapping
// at the width, 24-bit colours kept for each cell and the nearest text colours beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "formats/text/tnd_decoder.h"

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes tnd(const Bytes& body) {
    // Sized first and filled, not grown by insert: GCC 12 warns falsely (-Werror=array-bounds)
    // on an insert after a list of nine bytes in a release build.
    static const uint8_t kHeader[9] = {0x18, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4'};
    Bytes b(sizeof kHeader + body.size());
    std::copy(std::begin(kHeader), std::end(kHeader), b.begin());
    std::copy(body.begin(), body.end(), b.begin() + sizeof kHeader);
    return b;
}

uint16_t cellAt(const CellPicture& pic, uint32_t row, uint32_t column) {
    const size_t i = (size_t(row) * pic.width + column) * 2;
    return uint16_t(pic.cells[i] | pic.cells[i + 1] << 8);
}

TEST(Tundra, CodesAndWrapping) {
    const Bytes body = {'a',  0x02, 'b', 0,    0xFF, 0x50, 0x50,        // bright red foreground
                        0x04, 'c',  0,   0,    0,    0xB0,              // blue background
                        0x01, 0,    0,   0,    2,    0,    0,    0, 1,  // row 2, column 1
                        0x06, 'd',  0,   0xFF, 0xFF, 0xFF, 0,    0, 0xA8, 0,  // white on green
                        'e',  'f',  'g'};
    CellPicture pic;
    std::string error;
    const Bytes file = tnd(body);
    ASSERT_TRUE(decodeTnd(file.data(), file.size(), 4, &pic, &error));
    EXPECT_EQ(pic.width, 4);
    ASSERT_EQ(pic.rows, 4u);
    EXPECT_EQ(cellAt(pic, 0, 0), 'a' | 0x07 << 8);
    EXPECT_EQ(cellAt(pic, 0, 1), 'b' | 0x0C << 8);
    EXPECT_EQ(cellAt(pic, 0, 2), 'c' | 0x1C << 8);
    EXPECT_EQ(cellAt(pic, 2, 1), 'd' | 0x2F << 8);
    EXPECT_EQ(cellAt(pic, 2, 3), 'f' | 0x2F << 8);
    EXPECT_EQ(cellAt(pic, 3, 0), 'g' | 0x2F << 8);  // wrapped at the width
    EXPECT_TRUE(pic.iceColors);
    // Each cell's own colours; the row the position code jumped over has none.
    struct Own {
        uint32_t row, column, foreground, background;
    } own[] = {{0, 0, kOwnColor | 0xAAAAAA, kOwnColor},
               {0, 1, kOwnColor | 0xFF5050, kOwnColor},
               {0, 2, kOwnColor | 0xFF5050, kOwnColor | 0x0000B0},
               {1, 0, 0, 0},
               {3, 0, kOwnColor | 0xFFFFFF, kOwnColor | 0x00A800}};
    for (const Own& o : own) {
        uint32_t words[2];
        pic.colors.copyCells(o.row, o.column, 1, words);
        EXPECT_EQ(words[0], o.foreground) << o.row << "," << o.column;
        EXPECT_EQ(words[1], o.background) << o.row << "," << o.column;
    }
}

TEST(Tundra, BadInput) {
    CellPicture pic;
    std::string error;
    const Bytes notTundra = {0x18, 'T', 'U', 'N', 'D', 'R', 'A', '2', '5', 'a'};
    EXPECT_FALSE(decodeTnd(notTundra.data(), notTundra.size(), 80, &pic, &error));
    // A cut code ends the picture; positions far outside stay within the row limit.
    const Bytes cut = tnd({'a', 0x02, 'b', 0, 1});
    ASSERT_TRUE(decodeTnd(cut.data(), cut.size(), 80, &pic, &error));
    EXPECT_EQ(pic.rows, 1u);
    const Bytes far = tnd({0x01, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'x'});
    ASSERT_TRUE(decodeTnd(far.data(), far.size(), 80, &pic, &error, 100));
    EXPECT_EQ(pic.rows, 0u);  // the character fell past the rows kept
    const Bytes negative = tnd({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0, 'x'});
    ASSERT_TRUE(decodeTnd(negative.data(), negative.size(), 80, &pic, &error));
    EXPECT_EQ(cellAt(pic, 0, 0), 'x' | 0x07 << 8);
}

TEST(Tundra, NearestTextColor) {
    EXPECT_EQ(nearestTextColor(0x000000), 0);
    EXPECT_EQ(nearestTextColor(0xAA5500), 6);
    EXPECT_EQ(nearestTextColor(0xF0F0F0), 15);
    EXPECT_EQ(nearestTextColor(0x0000B0), 1);
}

}  // namespace
}  // namespace qv
