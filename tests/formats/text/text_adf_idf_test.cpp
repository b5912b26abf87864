// The Artworx and iCE Draw decoders on files built here: palette order, font, cells, runs,
// cut files and headers that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/text/adf_decoder.h"
#include "formats/text/idf_decoder.h"

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Adf, PaletteThroughTheAttributeDacEntriesFontAndRows) {
    Bytes dac(192);
    for (int i = 0; i < 64; ++i) dac[i * 3] = uint8_t(i);  // red = the entry's number
    Bytes font(4096, 0x3C);
    Bytes row(160, 0x41);
    CellPicture pic;
    std::string error;
    ASSERT_TRUE(decodeAdf((Bytes{1} + dac + font + row + row + Bytes{1, 2, 3}).data(),
                          1 + 192 + 4096 + 320 + 3, &pic, &error));
    EXPECT_EQ(pic.width, 80);
    EXPECT_EQ(pic.rows, 2u);  // the cut third row is left out
    const int expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pic.palette[i * 3], expected[i]) << i;
    EXPECT_EQ(pic.fontHeight, 16);
    EXPECT_EQ(pic.font, font);
    EXPECT_TRUE(pic.iceColors);
    EXPECT_FALSE(decodeAdf(Bytes(1 + 192 + 4095).data(), 1 + 192 + 4095, &pic, &error));
}

Bytes idfHeader(int x1, int y1, int x2, int y2) {
    return {4,           '1',
            '.',         '4',
            uint8_t(x1), uint8_t(x1 >> 8),
            uint8_t(y1), uint8_t(y1 >> 8),
            uint8_t(x2), uint8_t(x2 >> 8),
            uint8_t(y2), uint8_t(y2 >> 8)};
}

Bytes idfTail() {
    Bytes palette(48);
    for (int i = 0; i < 48; ++i) palette[i] = uint8_t(i);
    return Bytes(4096, 0x7E) + palette;
}

TEST(Idf, CellsRunsAndATail) {
    // Width 4: a cell, a run of 5 (count 0x0105: only the low byte counts), a cell, a cut row.
    const Bytes body = {'a', 0x1F, 1, 0, 0x05, 0x01, 'b', 0x4E, 'c', 0x07};
    const Bytes file = idfHeader(0, 0, 3, 1) + body + idfTail();
    CellPicture pic;
    std::string error;
    ASSERT_TRUE(decodeIdf(file.data(), file.size(), &pic, &error)) << error;
    EXPECT_EQ(pic.width, 4);
    EXPECT_EQ(pic.rows, 2u);
    const Bytes expected = {'a', 0x1F, 'b', 0x4E, 'b', 0x4E, 'b', 0x4E,
                            'b', 0x4E, 'b', 0x4E, 'c', 0x07, 0,   0};
    EXPECT_EQ(pic.cells, expected);
    EXPECT_TRUE(pic.iceColors);
    EXPECT_EQ(pic.palette[47], 47);
    EXPECT_EQ(pic.font, Bytes(4096, 0x7E));
}

TEST(Idf, HeadersThatCannotBeRead) {
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"a window of no width", idfHeader(10, 0, 9, 0) + idfTail()},
        {"no font and palette", idfHeader(0, 0, 79, 0) + Bytes(100)},
        {"no IDF header", Bytes{0} + Bytes(11, 0) + idfTail()},
    };
    for (const Case& c : cases) {
        CellPicture pic;
        std::string error;
        EXPECT_FALSE(decodeIdf(c.bytes.data(), c.bytes.size(), &pic, &error)) << c.name;
    }
    // A run cut by the end of the data, and the widest window.
    const Bytes cut = idfHeader(0, 0, 65535, 0) + Bytes{'a', 7, 1, 0, 9} + idfTail();
    CellPicture pic;
    std::string error;
    ASSERT_TRUE(decodeIdf(cut.data(), cut.size(), &pic, &error));
    EXPECT_EQ(pic.width, 65535);
    EXPECT_EQ(pic.rows, 1u);
}

}  // namespace
}  // namespace qv
