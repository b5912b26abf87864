// The places in the built-in screens that the program's code writes into or relies on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/crunch.h"
#include "data/screens.h"

namespace qv {
namespace {

// A text memory cleared to blanks and drawn with one screen from row 1.
class DrawnScreen {
  public:
    // The 32768 bytes form character/attribute pairs. Every attribute is set to 0xEE before
    // decoding, so any cell whose attribute differs afterwards was written by the stream.
    explicit DrawnScreen(const CrunchedScreen& screen) : cells_(32768) {
        for (size_t i = 0; i < cells_.size(); i += 2) {
            cells_[i] = kClearedCharacter;
            cells_[i + 1] = 0xEE;  // no screen uses this attribute: marks untouched cells
        }
        uncrunchScreen(screen.bytes, screen.length, cells_.data(), cells_.size());
    }
    // Columns and rows count from 1, as on the screen; offset turns them into byte positions.
    uint8_t ch(int col, int row) const { return cells_[offset(col, row)]; }
    uint8_t attr(int col, int row) const { return cells_[offset(col, row) + 1]; }
    // Because offset is linear, text read past column 80 continues on the next row.
    std::string text(int col, int row, size_t length) const {
        std::string out;
        for (size_t i = 0; i < length; ++i) out += static_cast<char>(ch(col + int(i), row));
        return out;
    }
    // This is only meaningful because no built-in screen writes attribute 0xEE.
    bool touched(int col, int row) const { return attr(col, row) != 0xEE; }

  private:
    // Worked examples: (1, 1) gives 0, (80, 1) gives 158 and (1, 2) gives 160, each row being 80
    // cells of 2 bytes.
    static size_t offset(int col, int row) { return size_t((row - 1) * 80 + (col - 1)) * 2; }
    std::vector<uint8_t> cells_;
};

// Cells that a value is written into hold blanks, so shorter values leave no leftovers.
void expectBlank(const DrawnScreen& s, int col, int row, int width) {
    // This checks characters only; the attributes of the cells are not looked at.
    for (int c = col; c < col + width; ++c) EXPECT_EQ(s.ch(c, row), ' ') << c << "," << row;
}

// A label whose first letter and rest have their own attributes.
void expectLabel(const DrawnScreen& s, int col, int row, const std::string& label, uint8_t first,
                 uint8_t rest) {
    // The text must match at the given place, with the first cell in attribute first and every
    // later cell in rest.
    EXPECT_EQ(s.text(col, row, label.size()), label) << "row " << row;
    EXPECT_EQ(s.attr(col, row), first) << label;
    for (size_t i = 1; i < label.size(); ++i)
        EXPECT_EQ(s.attr(col + int(i), row), rest) << label << " at " << i;
}

// Nothing is written below the screen's rows, and the stream ends by stepping on to row 50.
void expectEndsAfterRow(const CrunchedScreen& screen, int rows) {
    // Rows below the screen are checked down to 60, past the 50 the stream steps to, so a stray
    // write lower down also fails.
    const DrawnScreen s(screen);
    for (int row = rows + 1; row <= 60; ++row)
        for (int col = 1; col <= 80; ++col) ASSERT_FALSE(s.touched(col, row)) << col << "," << row;
    bool lastRowDrawn = false;
    for (int col = 1; col <= 80; ++col) lastRowDrawn |= s.touched(col, rows);
    EXPECT_TRUE(lastRowDrawn);
    size_t rowCodes = 0;
    // This counts the kCrunchNextRow bytes at the end of the stream. The exit screen's 12 rows
    // need at least 38 of them.
    for (size_t i = screen.length; i > 0 && screen.bytes[i - 1] == kCrunchNextRow; --i) ++rowCodes;
    EXPECT_GE(rowCodes, size_t(50 - rows));
}

// On row 18 each label and its colon fill the three columns before the value: the value of f2
// starts at column 6, so "f2:" is in 3..5. The values are blank and sit on background 3 (high
// nibble 0x30).
TEST(BrowserScreen, FunctionKeyLabelsSitBeforeTheSettingValues) {
    const DrawnScreen s(kBrowserScreen);
    struct Field {
        const char* label;
        int valueCol, width;
    };
    for (const Field& f :
         {Field{"f2", 6, 9}, Field{"f3", 20, 6}, Field{"f4", 32, 5}, Field{"f5", 43, 4},
          Field{"f6", 53, 5}, Field{"f7", 63, 6}, Field{"f8", 75, 4}}) {
        EXPECT_EQ(s.text(f.valueCol - 3, 18, 3), std::string(f.label) + ":");
        expectBlank(s, f.valueCol, 18, f.width);
        EXPECT_EQ(s.attr(f.valueCol, 18) & 0xF0, 0x30) << "value bar colour at " << f.label;
    }
}

// Corners of the frame are at rows 19 and 28, columns 1 and 80, with tees where the dividers at
// columns 17 and 56 meet them. The blank inner widths are 2..16 (15 cells), 18..55 (38 cells) and
// 57..79 (23 cells).
TEST(BrowserScreen, FileListFrameAndColumns) {
    const DrawnScreen s(kBrowserScreen);
    EXPECT_EQ(s.ch(1, 19), 0xDA);
    EXPECT_EQ(s.ch(80, 19), 0xBF);
    EXPECT_EQ(s.ch(1, 28), 0xC0);
    EXPECT_EQ(s.ch(80, 28), 0xD9);
    for (int col : {17, 56}) {
        EXPECT_EQ(s.ch(col, 19), 0xC2);
        EXPECT_EQ(s.ch(col, 28), 0xC1);
    }
    for (int row = 20; row <= 27; ++row) {
        for (int col : {1, 17, 56, 80}) EXPECT_EQ(s.ch(col, row), 0xB3) << col << "," << row;
        expectBlank(s, 2, row, 15);
        expectBlank(s, 18, row, 38);
        expectBlank(s, 57, row, 23);
    }
    // Column headings are searched anywhere along the top frame row within their column's span.
    EXPECT_NE(s.text(1, 19, 80).find("name"), std::string::npos);
    EXPECT_NE(s.text(17, 19, 40).find("title"), std::string::npos);
    EXPECT_NE(s.text(56, 19, 25).find("author"), std::string::npos);
}

TEST(BrowserScreen, LogoFillsTheTopRows) {
    const DrawnScreen s(kBrowserScreen);
    int blocks = 0;
    // Full-block cells are counted over rows 1..16.
    for (int row = 1; row <= 16; ++row)
        for (int col = 1; col <= 80; ++col) blocks += s.ch(col, row) == 0xDB;
    EXPECT_GT(blocks, 200);
}

TEST(OptionsScreen, TitleLabelsAndHelpLine) {
    const DrawnScreen s(kOptionsScreen);
    expectLabel(s, 24, 1, "quorvane 5.0 program option screen", 0x07, 0x07);
    const char* left[] = {"resolution", "font", "color type", "icecolor", "animation"};
    const char* right[] = {"sorting", "baudrate", "scrolling", "autoscroll", "bouncing"};
    for (int i = 0; i < 5; ++i) {
        // The ten labels form two columns at 10 and 43 on rows 6..10, each with its first letter
        // in 0Bh and the rest in 03h.
        expectLabel(s, 10, 6 + i, left[i], 0x0B, 0x03);
        expectLabel(s, 43, 6 + i, right[i], 0x0B, 0x03);
    }
    expectLabel(s, 10, 12, "temp directory", 0x0B, 0x03);
    expectLabel(s, 10, 14, "path to pkzip", 0x0B, 0x03);
    expectLabel(s, 10, 16, "path to pkunzip", 0x0B, 0x03);
    expectLabel(s, 10, 20, "files to include in listings", 0x0C, 0x04);
    expectLabel(s, 43, 20, "files to exclude in listings", 0x0C, 0x04);

    const std::string help = "arrows move, space toggles, enter accepts, esc aborts, alt-s saves";
    EXPECT_EQ(s.text(7, 28, help.size()), help);
    // Key names in 07h, the actions with their commas and blanks in 08h.
    std::vector<uint8_t> expected(help.size(), 0x08);
    size_t from = 0;
    for (const std::string key : {"arrows", "space", "enter", "esc", "alt-s"}) {
        // Searching from the last match keeps the keys in order and stops a later key from
        // matching earlier text.
        from = help.find(key, from);
        ASSERT_NE(from, std::string::npos) << key;
        for (size_t i = 0; i < key.size(); ++i) expected[from + i] = 0x07;
    }
    for (size_t i = 0; i < help.size(); ++i)
        EXPECT_EQ(s.attr(7 + int(i), 28), expected[i]) << "help line at " << i;
}

TEST(OptionsScreen, ValueCellsAreBlank) {
    const DrawnScreen s(kOptionsScreen);
    for (int row = 6; row <= 10; ++row) {
        // The value fields are 10 cells wide at columns 22 and 55, beside the labels on rows
        // 6..10.
        expectBlank(s, 22, row, 10);
        expectBlank(s, 55, row, 10);
    }
    // Rows 13, 15 and 17 lie below the path labels on rows 12, 14 and 16.
    for (int row : {13, 15, 17}) expectBlank(s, 10, row, 60);
    // Rows 22..26 are four columns of 12 blank cells below the include and exclude labels.
    for (int row = 22; row <= 26; ++row)
        for (int col : {9, 25, 42, 58}) expectBlank(s, col, row, 12);
}

TEST(ExitScreen, TitleAndCreditsOnItsTwelveRows) {
    const DrawnScreen s(kExitScreen);
    std::string rows;
    // Rows 10..12 are joined, so the title and credits may sit anywhere across them.
    for (int row = 10; row <= 12; ++row) rows += s.text(1, row, 80);
    EXPECT_NE(rows.find("quorvane 5.0"), std::string::npos);
    EXPECT_NE(rows.find("quorvane team"), std::string::npos);
}

TEST(BuiltInScreens, EachStepsOnToRowFiftyAfterItsRows) {
    // The browser and options screens use 28 rows; the exit screen uses 12.
    expectEndsAfterRow(kBrowserScreen, 28);
    expectEndsAfterRow(kOptionsScreen, 28);
    expectEndsAfterRow(kExitScreen, 12);
}

}  // namespace
}  // namespace qv
