// Decoding and encoding of crunched text screens.
#include "data/crunch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qv {
namespace {

constexpr size_t kTextBytes = 32768;

std::vector<uint8_t> decode(const std::vector<uint8_t>& stream, size_t bytes = kTextBytes) {
    std::vector<uint8_t> screen(bytes, 0xEE);  // 0xEE marks cells never written
    uncrunchScreen(stream.data(), stream.size(), screen.data(), screen.size());
    return screen;
}

struct DecodeCase {
    const char* name;
    std::vector<uint8_t> stream;
    std::vector<uint8_t> firstCells;  // character, attribute pairs from the destination on
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, WritesCells) {
    const DecodeCase& c = GetParam();
    const std::vector<uint8_t> screen = decode(c.stream);
    const std::vector<uint8_t> got(screen.begin(), screen.begin() + c.firstCells.size());
    EXPECT_EQ(got, c.firstCells);
    EXPECT_EQ(screen[c.firstCells.size()], 0xEE) << "wrote past the expected cells";
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DecodeTest,
    testing::Values(
        DecodeCase{"WhiteLetter", {0x0F, 0x41}, {0x41, 0x0F}},
        DecodeCase{"BlinkOnly", {0x1B, 0x41}, {0x41, 0x80}},
        DecodeCase{"BlankRun", {0x19, 0x03}, {32, 0, 32, 0, 32, 0, 32, 0}},
        DecodeCase{"CharRun", {0x1A, 0x02, 0xDB}, {0xDB, 0, 0xDB, 0, 0xDB, 0}},
        DecodeCase{"WhiteOnRed", {0x14, 0x0F, 0x2A}, {0x2A, 0x4F}},
        // Background changes keep the foreground and blink bit; foreground keeps the rest.
        DecodeCase{"MixedChanges", {0x1B, 0x0E, 0x11, 0x23, 0x03, 0x23}, {0x23, 0x9E, 0x23, 0x93}},
        DecodeCase{"IgnoredCodes", {0x1C, 0x1D, 0x1E, 0x1F, 0x07, 0x7A}, {0x7A, 0x07}},
        // A run may write control characters, which have no literal form.
        DecodeCase{"RunOfControlCharacter", {0x1A, 0x00, 0x18}, {0x18, 0}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(Uncrunch, RowCodesStartNewRowsAndTwoLeaveOneUntouched) {
    const std::vector<uint8_t> screen = decode({0x07, 'a', 'b', 0x18, 'c', 0x18, 0x18, 'd'});
    EXPECT_EQ(screen[0], 'a');
    EXPECT_EQ(screen[2], 'b');
    EXPECT_EQ(screen[4], 0xEE);
    EXPECT_EQ(screen[160], 'c');
    for (size_t i = 320; i < 480; ++i) ASSERT_EQ(screen[i], 0xEE) << i;
    EXPECT_EQ(screen[480], 'd');
    EXPECT_EQ(screen[481], 0x07);
}

TEST(Uncrunch, LongRowRunsOnIntoTheNextRow) {
    std::vector<uint8_t> stream = {0x1A, 0x59, 'x'};  // 90 cells from column 1
    const std::vector<uint8_t> screen = decode(stream);
    EXPECT_EQ(screen[2 * 89], 'x');
    EXPECT_EQ(screen[2 * 90], 0xEE);
}

TEST(Uncrunch, EmptyStreamWritesNothing) {
    const std::vector<uint8_t> screen = decode({});
    for (uint8_t byte : screen) ASSERT_EQ(byte, 0xEE);
}

TEST(Uncrunch, NeverWritesPastTheDestination) {
    // Fifty rows down and a long run: the destination of 4 rows ends well before.
    // Pushed one by one: GCC 12 warns falsely (-Werror=array-bounds) on insert() at the end.
    std::vector<uint8_t> stream(60, 0x18);
    for (uint8_t byte : {0x0F, 0x1A, 0xFF, int{'z'}, 0x19, 0xFF})
        stream.push_back(static_cast<uint8_t>(byte));
    std::vector<uint8_t> buffer(4 * 160 + 16, 0xEE);
    uncrunchScreen(stream.data(), stream.size(), buffer.data(), 4 * 160);
    for (uint8_t byte : buffer) ASSERT_EQ(byte, 0xEE);

    // A run that starts inside the destination is cut at its end.
    const std::vector<uint8_t> run = {0x1A, 0xFF, 'q'};
    uncrunchScreen(run.data(), run.size(), buffer.data(), 5);
    EXPECT_EQ(buffer[0], 'q');
    EXPECT_EQ(buffer[2], 'q');
    EXPECT_EQ(buffer[4], 0xEE);  // half a cell is not written
}

TEST(Uncrunch, RunCutShortByTheEndOfTheStreamWritesNothing) {
    for (const std::vector<uint8_t>& stream :
         {std::vector<uint8_t>{0x19}, std::vector<uint8_t>{0x1A, 0x05}}) {
        std::vector<uint8_t> bytes(stream);  // exact size, so the sanitizer sees an overread
        std::vector<uint8_t> screen(64, 0xEE);
        uncrunchScreen(bytes.data(), bytes.size(), screen.data(), screen.size());
        for (uint8_t byte : screen) ASSERT_EQ(byte, 0xEE);
    }
}

// A screen with blanks of several colours, runs of every length, control characters, blink
// bits and rows that end in cleared cells.
std::vector<uint8_t> sampleScreen(size_t rows) {
    std::vector<uint8_t> cells;
    uint32_t state = 99;
    for (size_t row = 0; row < rows; ++row) {
        for (size_t col = 0; col < 80; ++col) {
            state = state * 1103515245u + 12345u;
            const uint32_t pick = (state >> 16) % 100;
            uint8_t character = kClearedCharacter;
            uint8_t attribute = kClearedAttribute;
            if (col < 70 - row * 2) {
                character = pick < 40 ? ' ' : pick < 70 ? 0xDB : static_cast<uint8_t>(pick);
                attribute = static_cast<uint8_t>((row * 16 + col / 9) ^ (pick < 5 ? 0x80 : 0));
            }
            cells.push_back(character);
            cells.push_back(attribute);
        }
    }
    return cells;
}

TEST(Crunch, RoundTripsOntoAClearedScreen) {
    for (size_t rows : {1u, 12u, 28u}) {
        const std::vector<uint8_t> cells = sampleScreen(rows);
        const std::vector<uint8_t> stream = crunchScreen(cells.data(), rows, 50);
        std::vector<uint8_t> screen(kTextBytes);
        for (size_t i = 0; i < screen.size(); i += 2) {
            screen[i] = kClearedCharacter;
            screen[i + 1] = kClearedAttribute;
        }
        uncrunchScreen(stream.data(), stream.size(), screen.data(), screen.size());
        EXPECT_TRUE(std::equal(cells.begin(), cells.end(), screen.begin())) << rows << " rows";
        EXPECT_LT(stream.size(), cells.size()) << "runs should make the stream shorter";
        // The stream ends with the row codes that bring it to row 50.
        size_t rowCodes = 0;
        for (size_t i = stream.size(); i > 0 && stream[i - 1] == kCrunchNextRow; --i) ++rowCodes;
        EXPECT_GE(rowCodes, 50 - rows);
    }
}

TEST(Crunch, ChoosesRunsWhereTheySaveBytes) {
    std::vector<uint8_t> cells(160);
    for (size_t i = 0; i < 160; i += 2) {
        cells[i] = i < 20 ? 0xB0 : i < 40 ? ' ' : 'x';
        cells[i + 1] = 0x07;
    }
    cells[158] = 'y';  // keeps the row from ending in cleared cells
    const std::vector<uint8_t> stream = crunchScreen(cells.data(), 1, 2);
    const std::vector<uint8_t> expected = {0x07, 0x1A, 9, 0xB0, 0x19, 9, 0x1A, 58, 'x', 'y', 0x18};
    EXPECT_EQ(stream, expected);
}

}  // namespace
}  // namespace qv
