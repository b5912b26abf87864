// The XBin decoder on files built here: header, palette, font, each compression kind, a
// row that does not add up, a file cut short, and headers that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/text/xbin_decoder.h"

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;

// Eleven bytes: the signature with 0x1A, width and height as little-endian 16-bit values, the font
// height and the flags byte. The tests use flag 1 for a palette, 2 for a font, 4 for compressed
// rows, 8 for ice colours and 16 for 512 characters.
Bytes header(int width, int height, int fontHeight, uint8_t flags) {
    return {'X',
            'B',
            'I',
            'N',
            0x1A,
            uint8_t(width),
            uint8_t(width >> 8),
            uint8_t(height),
            uint8_t(height >> 8),
            uint8_t(fontHeight),
            flags};
}

// Takes the left side by value and appends to that copy, so header, palette, font and cells can be
// joined in file order in one expression.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Callers that do not check the message still hand the decoder a string to write into.
bool decode(const Bytes& b, CellPicture* pic, std::string* error = nullptr) {
    std::string e;
    return decodeXBin(b.data(), b.size(), pic, error ? error : &e);
}

TEST(XBin, PlainCellsPaletteAndFont) {
    // Sixteen colours of three components each; entry 47 holds 47, already under 64, so it comes
    // back unchanged.
    Bytes palette(48);
    for (int i = 0; i < 48; ++i) palette[i] = uint8_t(i == 0 ? 0xFF : i);  // 0xFF keeps 6 bits
    Bytes font(8 * 256, 0x18);
    const Bytes cells = {'A', 0x1F, 'B', 0x2E, 'C', 0x30, 'D', 0x47};
    CellPicture pic;
    ASSERT_TRUE(decode(header(2, 2, 8, 1 | 2 | 8) + palette + font + cells, &pic));
    EXPECT_EQ(pic.width, 2);
    EXPECT_EQ(pic.rows, 2u);
    EXPECT_EQ(pic.cells, cells);
    EXPECT_TRUE(pic.hasPalette);
    EXPECT_EQ(pic.palette[0], 63);
    EXPECT_EQ(pic.palette[47], 47);
    EXPECT_EQ(pic.fontHeight, 8);
    EXPECT_EQ(pic.fontChars, 256);
    EXPECT_EQ(pic.font.size(), font.size());
    EXPECT_TRUE(pic.iceColors);
}

TEST(XBin, EachCompressionKind) {
    // One row of 10 cells: 2 literal pairs, a character with 3 attributes, an attribute
    // with 2 characters, a pair 3 times.
    const Bytes row = {0x01, 'a', 1, 'b', 2, 0x42, 'c', 3, 4, 5, 0x81, 6, 'd', 'e', 0xC2, 'f', 7};
    CellPicture pic;
    // Flag 4 alone means compressed rows without ice colours. Each control byte keeps its kind in
    // the top two bits and one less than its count in the low six: 0x01 is 2 literal pairs, 0x42
    // is 'c' with 3 attributes, 0x81 is attribute 6 with 'd' and 'e', and 0xC2 is 'f',7 three
    // times, so 2+3+2+3 = 10 cells.
    ASSERT_TRUE(decode(header(10, 1, 16, 4) + row, &pic));
    ASSERT_EQ(pic.rows, 1u);
    const Bytes expected = {'a', 1, 'b', 2, 'c', 3, 'c', 4, 'c', 5,
                            'd', 6, 'e', 6, 'f', 7, 'f', 7, 'f', 7};
    EXPECT_EQ(pic.cells, expected);
    EXPECT_FALSE(pic.iceColors);
}

TEST(XBin, ARowThatDoesNotAddUpEndsThePicture) {
    // 0xC1 is one pair repeated twice, exactly the width of 2. The second rows below ask for 3
    // cells, give 2 bytes where 4 literal pairs need 8, or stop after 1 of 2 cells. Each leaves
    // only the first of the 3 declared rows.
    const Bytes good = {0xC1, 'x', 1};  // 2 cells
    struct Case {
        const char* name;
        Bytes second;
    } cases[] = {
        {"a run past the row's end", {0xC2, 'y', 2}},
        {"data ending inside a run", {0x03, 'y', 2}},
        {"data ending inside the row", {0xC0, 'y', 2}},
    };
    for (const Case& c : cases) {
        CellPicture pic;
        ASSERT_TRUE(decode(header(2, 3, 16, 4) + good + c.second, &pic)) << c.name;
        EXPECT_EQ(pic.rows, 1u) << c.name;
        EXPECT_EQ(pic.cells, (Bytes{'x', 1, 'x', 1})) << c.name;
    }
}

TEST(XBin, ACutFileKeepsItsWholeRows) {
    CellPicture pic;
    // Width 2 makes a row 4 bytes, so 7 bytes give one whole row and a partial one that is
    // dropped. The declared height of 100 does not make decoding fail.
    ASSERT_TRUE(decode(header(2, 100, 16, 0) + Bytes{'a', 1, 'b', 2, 'c', 3, 'd'}, &pic));
    EXPECT_EQ(pic.rows, 1u);
    ASSERT_TRUE(decode(header(0, 0, 16, 0), &pic));  // a font or palette alone
    EXPECT_EQ(pic.rows, 0u);
}

TEST(XBin, A512CharacterFont) {
    CellPicture pic;
    // Flags 2 and 16 with a font height of 4 call for 4 lines times 512 characters, 2048 bytes,
    // before the single cell.
    ASSERT_TRUE(decode(header(1, 1, 4, 2 | 16) + Bytes(4 * 512, 0x81) + Bytes{'a', 0x0F}, &pic));
    EXPECT_EQ(pic.fontChars, 512);
    EXPECT_EQ(pic.font.size(), 4u * 512);
    EXPECT_EQ(pic.cells, (Bytes{'a', 0x0F}));
}

TEST(XBin, CompressedRowsPastTheCellLimitAreRefusedNamingIt) {
    // A row of 65,535 cells in 3-byte runs of 64: 3 KB of file for 128 KB of cells.
    Bytes row;
    // Control byte 0xFF is kind 3 with a count of 64, and 0xFE a count of 63: 1023 × 64 + 63 =
    // 65,535 cells.
    for (int i = 0; i < 1023; ++i) row.insert(row.end(), {0xFF, 'A', 0x1F});
    row.insert(row.end(), {0xFE, 'A', 0x1F});
    const size_t rowBytes = size_t{65535} * 2;
    // The most whole decoded rows of 131,070 bytes that fit the limit; the loop below writes one
    // more than that.
    const size_t fitting = kMaxCanvasBytes / rowBytes;
    Bytes rows;
    for (size_t r = 0; r <= fitting; ++r) rows.insert(rows.end(), row.begin(), row.end());
    CellPicture pic;
    std::string error;
    EXPECT_FALSE(decode(header(65535, 65535, 16, 4) + rows, &pic, &error));
    // The refusal names the limit in its message rather than keeping the rows that fit.
    EXPECT_NE(error.find("64 MB a cell picture may have"), std::string::npos) << error;
    // One row fewer is read whole.
    rows.resize(rows.size() - row.size());
    ASSERT_TRUE(decode(header(65535, 65535, 16, 4) + rows, &pic, &error));
    EXPECT_EQ(pic.rows, fitting);
}

TEST(XBin, HeadersThatCannotBeRead) {
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"no signature", Bytes{'X', 'B', 'I', 'X', 0x1A, 1, 0, 1, 0, 16, 0}},
        {"a short header", Bytes{'X', 'B', 'I', 'N', 0x1A, 1}},
        {"a font of 0 lines", header(1, 1, 0, 2)},
        {"a font of 33 lines", header(1, 1, 33, 2) + Bytes(33 * 256)},
        {"a cut palette", header(1, 1, 16, 1) + Bytes(47)},
        {"a cut font", header(1, 1, 16, 2) + Bytes(16 * 256 - 1)},
    };
    // Each case fails with a message: a wrong fourth signature byte, 6 of the 11 header bytes, a
    // font height of 0 or 33, a palette one byte short of 48, and a font one byte short of 16 ×
    // 256.
    for (const Case& c : cases) {
        CellPicture pic;
        std::string error;
        EXPECT_FALSE(decode(c.bytes, &pic, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

}  // namespace
}  // namespace qv
