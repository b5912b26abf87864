// The width of a BIN dump without a record, guessed from how alike each cell is to the one
// below it, and the dump read at that width, at a width asked for, or at its record's.
#include "formats/text/bin_width_guess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/format_table.h"
#include "support/text_sauce_test.h"

namespace qv {
namespace {

// A picture `width` cells wide of short vertical strokes: each cell keeps the glyph and
// colour of the one above it for three rows, then takes others from a scrambled sequence, so
// that a cell is like the one below it only at this width, and less so two rows down (at
// twice the width). Every seventh row is blank, as art has gaps.
std::vector<uint8_t> strokes(int width, int rows) {
    std::vector<uint8_t> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < width; ++c) {
            const int stroke = (r + c) / 3;  // the rows a stroke spans shift along the row
            const uint32_t mix = (static_cast<uint32_t>(c) * 2654435761u) ^
                                 (static_cast<uint32_t>(stroke) * 40503u * 65537u);
            const uint32_t pick = mix >> 11;
            const bool blank = r % 7 == 6;
            cells.push_back(blank ? ' ' : static_cast<uint8_t>(0xB0 + pick % 4));
            cells.push_back(blank ? 0x07 : static_cast<uint8_t>(1 + (pick >> 4) % 15));
        }
    return cells;
}

std::vector<uint8_t> noise(size_t bytes) {
    std::vector<uint8_t> cells(bytes);
    uint32_t state = 12345;
    for (uint8_t& b : cells) {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>(state >> 16);
    }
    return cells;
}

TEST(BinWidthGuess, FindsTheWidthTheCellsLineUpAtElse160) {
    struct Case {
        const char* what;
        std::vector<uint8_t> cells;
        uint16_t width;
    } cases[] = {
        {"80 columns", strokes(80, 50), 80},
        {"132 columns", strokes(132, 40), 132},
        {"160 columns", strokes(160, 30), 160},
        {"an uncommon width", strokes(47, 60), 47},
        {"the widest", strokes(320, 12), 320},
        // Nothing stands out: the default.
        {"noise", noise(160 * 2 * 40), 160},
        {"blank", std::vector<uint8_t>(160 * 2 * 40, 0), 160},
        // No width from 40 to 320 makes whole rows of it.
        {"an odd size", std::vector<uint8_t>(80 * 2 * 25 + 1, 0x20), 160},
        {"less than two rows", strokes(75, 1), 160},
        {"nothing", {}, 160},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guessBinWidth(c.cells.data(), c.cells.size()), c.width) << c.what;
}

TEST(BinWidthGuess, AFileIsReadAtItsRecordsWidthElseTheOneAskedForElseTheGuess) {
    const std::vector<uint8_t> art = strokes(80, 50);
    const std::string plain(art.begin(), art.end());
    texttest::SauceFields record;
    record.dataType = 5;  // BinaryText, FileType the width in halves
    record.fileType = 100;
    const std::string withRecord = plain + texttest::sauceTail(record);
    struct Case {
        const std::string* file;
        uint16_t asked;
        uint16_t width;
        bool guessed;
    } cases[] = {
        {&plain, 0, 80, true},
        {&plain, 100, 100, false},
        {&withRecord, 0, 200, false},
        {&withRecord, 100, 200, false},
    };
    const FileFormat& bin = *formatNamed("BIN");
    for (const Case& c : cases) {
        CellPicture pic;
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.file->data());
        ASSERT_EQ(decodeCellFile(bin, bytes, c.file->size(), &pic, UINT32_MAX, c.asked), kViewOk);
        EXPECT_EQ(pic.width, c.width) << c.asked;
        EXPECT_EQ(pic.widthGuessed, c.guessed) << c.asked;
        EXPECT_EQ(pic.rows, art.size() / 2 / c.width) << c.asked;
    }
    // Less than a row at the guessed width is refused in words.
    CellPicture pic;
    const Result tiny = decodeCellFile(bin, art.data(), 8, &pic);
    EXPECT_EQ(tiny, kViewReadFailed);
    EXPECT_EQ(tiny.reason, "it holds less than one row of 160 cells");
}

}  // namespace
}  // namespace qv
