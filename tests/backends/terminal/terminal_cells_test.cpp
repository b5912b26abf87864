// Text screens as terminal cells: characters as Unicode, colours from the DAC, blinking
// drawn by the backend, only changed cells sent, and the colours of terminals with fewer.
#include "backends/terminal/terminal_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/video.h"

namespace qv {
namespace {

void put(Video& v, int col, int row, uint8_t ch, uint8_t attr) {
    v.textMemory()[(row * 80 + col) * 2] = ch;
    v.textMemory()[(row * 80 + col) * 2 + 1] = attr;
}

TEST(TerminalCells, CharactersAndColoursAsTheScreenShowsThem) {
    Video v;
    v.biosSetMode(3);
    v.setCursorVisible(false);
    for (int c = 0; c < 256; ++c) put(v, c % 80, c / 80, static_cast<uint8_t>(c), 0x1E);
    CellScreen cells;
    textCells(v, 0, &cells);
    ASSERT_EQ(cells.columns, 80);
    ASSERT_EQ(cells.rows, 25);
    // The control codes and 7Fh as their glyphs, 00h blank, box drawing and shades.
    EXPECT_EQ(cells.at(0, 0).ch, U' ');
    EXPECT_EQ(cells.at(1, 0).ch, U'\u263A');
    EXPECT_EQ(cells.at(13, 0).ch, U'\u266A');
    EXPECT_EQ(cells.at(27, 0).ch, U'\u2190');
    EXPECT_EQ(cells.at(0x7F % 80, 0x7F / 80).ch, U'\u2302');
    EXPECT_EQ(cells.at(0xB0 % 80, 0xB0 / 80).ch, U'\u2591');
    EXPECT_EQ(cells.at(0xC9 % 80, 0xC9 / 80).ch, U'\u2554');
    EXPECT_EQ(cells.at(0xDB % 80, 0xDB / 80).ch, U'\u2588');
    EXPECT_EQ(cells.at(65, 0).ch, U'A');
    EXPECT_EQ(cells.at(5, 1).fg, 0xFFFF55u);
    EXPECT_EQ(cells.at(5, 1).bg, 0x0000AAu);
    // A palette change shows: yellow's DAC entry (colour 14 is DAC 3Eh) turned red.
    v.setDacRegister(0x3E, 63, 0, 0);
    textCells(v, 0, &cells);
    EXPECT_EQ(cells.at(5, 1).fg, 0xFF0000u);
}

TEST(TerminalCells, BlinkAndCursorDrawnByTheBackend) {
    Video v;
    v.biosSetMode(3);
    put(v, 0, 0, 'B', 0x87);
    v.setCursorPosition(3, 2);
    CellScreen cells;
    textCells(v, 0, &cells);
    EXPECT_EQ(cells.at(0, 0).ch, U'B');
    EXPECT_TRUE(cells.at(3, 2).underline);
    textCells(v, 24, &cells);  // blinking characters and the cursor in their off phase
    EXPECT_EQ(cells.at(0, 0).ch, U' ');
    EXPECT_FALSE(cells.at(3, 2).underline);
    // With blinking off, bit 7 brightens the background instead.
    v.biosSetBlink(false);
    textCells(v, 24, &cells);
    EXPECT_EQ(cells.at(0, 0).ch, U'B');
    EXPECT_EQ(cells.at(0, 0).bg, 0x555555u);
}

TEST(TerminalCells, OnlyChangedCellsAreSent) {
    CellScreen screen;
    screen.resize(80, 25);
    CellPainter painter;
    std::string first;
    painter.paint(screen, &first);
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
    std::string same;
    painter.paint(screen, &same);
    EXPECT_EQ(same, "");
    screen.at(10, 4).ch = U'\u2588';
    screen.at(10, 4).fg = 0x123456;
    screen.at(11, 4).ch = U'x';
    screen.at(11, 4).fg = 0x123456;
    std::string change;
    painter.paint(screen, &change);
    // One move, one colour change, the two characters: the second needs neither.
    EXPECT_EQ(change, "\x1b[5;11H\x1b[38;2;18;52;86m\xe2\x96\x88x");
    painter.invalidate();
    std::string again;
    painter.paint(screen, &again);
    EXPECT_GT(again.size(), first.size() / 2);
}

TEST(TerminalCells, TerminalsWithFewerColours) {
    struct Case {
        const char* colorterm;
        const char* term;
        ColorDepth depth;
    };
    const Case cases[] = {{"truecolor", "xterm", ColorDepth::TrueColor},
                          {"24bit", "screen", ColorDepth::TrueColor},
                          {nullptr, "xterm-256color", ColorDepth::Palette256},
                          {"", "tmux-256color", ColorDepth::Palette256},
                          {nullptr, "xterm", ColorDepth::Basic16},
                          {nullptr, nullptr, ColorDepth::Basic16}};
    for (const Case& c : cases) EXPECT_EQ(colorDepthFrom(c.colorterm, c.term), c.depth) << c.term;
    // The VGA colours go to the matching ANSI ones (whose order puts red before blue).
    EXPECT_EQ(nearest16(0x0000AA), 4);
    EXPECT_EQ(nearest16(0xAA0000), 1);
    EXPECT_EQ(nearest16(0xAA5500), 3);
    EXPECT_EQ(nearest16(0xFFFF55), 11);
    EXPECT_EQ(nearest256(0xFF0000), 196);
    EXPECT_EQ(nearest256(0x000000), 16);
    EXPECT_EQ(nearest256(0x808080), 244);
    CellScreen screen;
    screen.resize(1, 1);
    screen.at(0, 0).fg = 0x5555FF;
    screen.at(0, 0).bg = 0xAA0000;
    CellPainter painter(ColorDepth::Basic16);
    std::string out;
    painter.paint(screen, &out);
    EXPECT_NE(out.find("94;41m"), std::string::npos) << out;
}

TEST(TerminalCells, ASmallTerminalShowsThePartRoundTheCursor) {
    const Viewport whole = viewportFor(80, 25, 80, 25, 79, 24);
    EXPECT_FALSE(whole.partial);
    EXPECT_EQ(whole.columns, 80);
    const Viewport middle = viewportFor(80, 50, 60, 20, 40, 30);
    EXPECT_TRUE(middle.partial);
    EXPECT_EQ(middle.rows, 19);  // the last line is the note's
    EXPECT_EQ(middle.column, 10);
    EXPECT_EQ(middle.row, 21);
    const Viewport corner = viewportFor(80, 50, 60, 20, 79, 49);
    EXPECT_EQ(corner.column, 20);
    EXPECT_EQ(corner.row, 31);
}

}  // namespace
}  // namespace qv
