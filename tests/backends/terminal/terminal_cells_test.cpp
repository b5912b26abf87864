// Text screens as terminal cells: characters as Unicode, colours from the DAC, blinking
// drawn by the backend, only changed cells sent, and the colours of terminals with fewer.
#include "backends/terminal/terminal_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine/video.h"

namespace qv {
namespace {

// What a terminal shows after the painter's bytes: a small reader of the sequences the
// painter sends (cursor position, colours, clearing, scroll region, scrolling), enough to
// check that the cells the terminal ends with are the screen painted.
struct ReplayTerminal {
    CellScreen grid;
    int col = 0, row = 0, top = 0, bottom = 0;
    TermCell pen;

    explicit ReplayTerminal(int columns, int rows) : bottom(rows - 1) {
        grid.resize(columns, rows);
    }
    void scroll(int lines) {  // up when positive, within the region
        CellScreen before = grid;
        for (int r = top; r <= bottom; ++r)
            for (int c = 0; c < grid.columns; ++c) {
                const int from = r + lines;
                TermCell blank;
                blank.bg = pen.bg;
                grid.at(c, r) = from >= top && from <= bottom ? before.at(c, from) : blank;
            }
    }
    void feed(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            if (bytes[i] == '\x1b' && bytes[i + 1] == '[') {
                size_t j = i + 2;
                while (bytes[j] < 0x40) ++j;
                std::vector<int> p(1, 0);
                for (size_t k = i + 2; k < j; ++k)
                    bytes[k] == ';' ? p.push_back(0)
                                    : void(p.back() = p.back() * 10 + bytes[k] - '0');
                switch (bytes[j]) {
                    case 'H':
                        row = std::max(p[0], 1) - 1,
                        col = (p.size() > 1 ? std::max(p[1], 1) : 1) - 1;
                        break;
                    case 'J':
                        grid.resize(grid.columns, grid.rows);
                        break;
                    case 'r':
                        top = p[0] ? p[0] - 1 : 0, bottom = p.size() > 1 ? p[1] - 1 : grid.rows - 1,
                        row = col = 0;
                        break;
                    case 'S':
                        scroll(std::max(p[0], 1));
                        break;
                    case 'T':
                        scroll(-std::max(p[0], 1));
                        break;
                    case 'm':
                        for (size_t k = 0; k < p.size(); ++k) {
                            if (p[k] == 0) pen = TermCell{};
                            if (p[k] == 4) pen.underline = true;
                            if (p[k] == 24) pen.underline = false;
                            if ((p[k] == 38 || p[k] == 48) && p[k + 1] == 2) {
                                (p[k] == 38 ? pen.fg : pen.bg) = static_cast<uint32_t>(
                                    p[k + 2] << 16 | p[k + 3] << 8 | p[k + 4]);
                                k += 4;
                            }
                        }
                        break;
                }
                i = j + 1;
                continue;
            }
            // One UTF-8 character.
            const auto lead = static_cast<unsigned char>(bytes[i]);
            const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            char32_t ch = length == 1 ? lead : lead & (0x3F >> (length - 1));
            for (size_t k = 1; k < length; ++k) ch = ch << 6 | (bytes[i + k] & 0x3F);
            TermCell cell = pen;
            cell.ch = ch;
            grid.at(col, row) = cell;
            col = std::min(col + 1, grid.columns - 1);
            i += length;
        }
    }
};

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

// Characters beyond the code page that the viewer loaded as glyphs into a bank show as
// themselves, by the bank the cell's attribute draws from; bit 3 brightens unless the colour
// plane enable leaves it out (512-character fonts); loading a font forgets the characters.
TEST(TerminalCells, LoadedGlyphsShowTheCharactersTheyStandFor) {
    Video v;
    v.biosSetMode(3);
    v.biosLoadUserFont(v.font(), 16, 1);
    v.biosSelectCharacterMaps(0, 1);
    v.setGlyphCodePoint(0, 0x80, U'\u03BB');
    v.setGlyphCodePoint(1, 0x80, U'\u2192');
    put(v, 0, 0, 0x80, 0x07);
    put(v, 1, 0, 0x80, 0x0F);
    put(v, 2, 0, 0x81, 0x0F);
    CellScreen cells;
    textCells(v, 0, &cells);
    EXPECT_EQ(cells.at(0, 0).ch, U'\u03BB');
    EXPECT_EQ(cells.at(1, 0).ch, U'\u2192');
    EXPECT_EQ(cells.at(2, 0).ch, U'\u00FC');  // 81h: the code page's own
    EXPECT_EQ(cells.at(1, 0).fg, 0xFFFFFFu);
    v.setColorPlaneEnable(0x07);
    textCells(v, 0, &cells);
    EXPECT_EQ(cells.at(1, 0).fg, 0xAAAAAAu);
    v.biosLoadUserFont(v.font(), 16, 1);
    textCells(v, 0, &cells);
    EXPECT_EQ(cells.at(0, 0).ch, U'\u03BB');
    EXPECT_EQ(cells.at(1, 0).ch, U'\u00C7');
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

// A view scrolled by a line: the terminal moves the lines, the painter sends the new one,
// and what the terminal then shows (its bytes replayed) is the new screen.
TEST(TerminalCells, ScrollingMovesLinesInsteadOfResendingThem) {
    CellScreen screen;
    screen.resize(80, 25);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            screen.at(col, row).ch = static_cast<char32_t>('A' + (row + col) % 26);
            screen.at(col, row).fg = static_cast<uint32_t>(row * 0x0A0B0C);
        }
    CellPainter painter;
    std::string full;
    painter.paint(screen, &full);
    CellScreen scrolled;
    scrolled.resize(80, 25);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            scrolled.at(col, row) = screen.at(col, row < 24 ? row + 1 : 0);
    std::string up;
    painter.paint(scrolled, &up);
    EXPECT_EQ(up.rfind("\x1b[1;25r\x1b[1S\x1b[r", 0), 0u) << up.substr(0, 40);
    EXPECT_LT(up.size(), full.size() / 10);
    std::string down;
    painter.paint(screen, &down);
    EXPECT_EQ(down.rfind("\x1b[1;25r\x1b[1T\x1b[r", 0), 0u) << down.substr(0, 40);
    // The terminal ends with each screen in turn, a note line below untouched.
    ReplayTerminal terminal(80, 26);
    terminal.grid.at(0, 25).ch = U'N';
    terminal.feed(full.substr(full.find("\x1b[2J") + 4));
    terminal.feed(up);
    CellScreen top;
    cropCells(terminal.grid, Viewport{0, 0, 80, 25, false}, &top);
    EXPECT_TRUE(top == scrolled);
    terminal.feed(down);
    cropCells(terminal.grid, Viewport{0, 0, 80, 25, false}, &top);
    EXPECT_TRUE(top == screen);
    EXPECT_EQ(terminal.grid.at(0, 25).ch, U'N');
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
