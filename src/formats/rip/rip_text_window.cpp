/*
 * Draws raw text into the window's character cells and interprets a small set of ANSI escapes. put
 * takes each byte: control bytes move the cursor or erase, ESC hands the following bytes to ansi
 * until a final letter reaches ansiCommand, and other bytes are drawn by drawCell, wrapping
 * through newLine and scrollUp. define and reset set the window's cells and cell size, and every
 * drawing step turns a cell into pixels as (window origin + cursor) times cell size. Each drawing
 * step holds a ScreenView, so it works in whole-screen coordinates and leaves the caller's
 * viewport and position as they were.
 */
#include "formats/rip/rip_text_window.h"

#include <algorithm>
#include <vector>

#include "data/fonts.h"

namespace qv {

namespace {

// The cell sizes of |w's size field: 8x8, 7x8, 8x14, 7x14 and 16x14.
constexpr int kCellW[5] = {8, 7, 8, 7, 16};
constexpr int kCellH[5] = {8, 8, 14, 14, 14};
// ANSI colour numbers to the palette's.
constexpr int kAnsiColors[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Draws in absolute screen coordinates for its lifetime: the text window is not moved by
// the graphics viewport.
class ScreenView {
  public:
    // Saves the viewport and current position before opening the whole screen with clipping on;
    // the destructor puts both back, so a drawing step leaves the graphics state as it found it.
    explicit ScreenView(Bgi& bgi) : bgi_(bgi) {
        bgi_.getviewsettings(&saved_);
        x_ = bgi_.getx(), y_ = bgi_.gety();
        bgi_.setviewport(0, 0, Bgi::kWidth - 1, Bgi::kHeight - 1, 1);
    }
    ~ScreenView() {
        bgi_.setviewport(saved_.left, saved_.top, saved_.right, saved_.bottom, saved_.clip);
        bgi_.moveto(x_, y_);
    }
    ScreenView(const ScreenView&) = delete;
    ScreenView& operator=(const ScreenView&) = delete;

  private:
    Bgi& bgi_;
    bgi::viewporttype saved_;
    int x_ = 0, y_ = 0;
};

}  // namespace

void RipTextWindow::define(int x0, int y0, int x1, int y1, int wrap, int size) {
    // Sizes outside 0..4 fall back to 8x8, so the cell tables below are never indexed out of
    // range.
    if (size < 0 || size > 4) size = 0;
    if (x0 == 0 && y0 == 0 && x1 == 0 && y1 == 0) {
        enabled_ = false;
        return;
    }
    int cw = kCellW[size], ch = kCellH[size];
    // Only the right and bottom edges are cut, to the last whole cell on the screen.
    x1 = std::min(x1, Bgi::kWidth / cw - 1);
    y1 = std::min(y1, Bgi::kHeight / ch - 1);
    if (x0 > x1 || y0 > y1) return;  // a window that is not one: the old one stays
    // same is taken before the fields are overwritten: an enabled window given the same corners
    // and size keeps its cursor.
    bool same = enabled_ && x0 == x0_ && y0 == y0_ && x1 == x1_ && y1 == y1_ && size == size_;
    enabled_ = true;
    x0_ = x0, y0_ = y0, x1_ = x1, y1_ = y1;
    size_ = size, cellW_ = cw, cellH_ = ch;
    wrap_ = wrap != 0;
    if (!same) home();
}

// enabled_ is cleared first, so define never sees the old window as the same one and always sends
// the cursor home.
void RipTextWindow::reset() {
    enabled_ = false;
    define(0, 0, 79, 42, 1, 0);
    fore_ = 7, back_ = 0, bold_ = false, escape_ = 0;
}

void RipTextWindow::gotoXY(int col, int row) {
    if (!enabled_) return;
    // Positions past the edges stop at the edge: "ESC [ 99;99 H" lands in the last cell.
    col_ = std::clamp(col, 0, cols() - 1);
    row_ = std::clamp(row, 0, rows() - 1);
}

void RipTextWindow::fillCells(int col0, int row0, int col1, int row1, int color) {
    ScreenView view(bgi_);
    // Cell ranges are inclusive, so row1 + 1 is the first pixel row past them: 8x14 cells, y0_ = 0
    // and row0 = row1 = 2 fill pixel rows 28 to 41.
    for (int y = (y0_ + row0) * cellH_; y < (y0_ + row1 + 1) * cellH_; ++y)
        for (int x = (x0_ + col0) * cellW_; x < (x0_ + col1 + 1) * cellW_; ++x)
            bgi_.putpixel(x, y, color);
}

void RipTextWindow::eraseWindow() {
    if (!enabled_) return;
    fillCells(0, 0, cols() - 1, rows() - 1, 0);
    home();
}

void RipTextWindow::eraseToLineEnd() {
    if (!enabled_) return;
    fillCells(col_, row_, cols() - 1, row_, 0);
}

// The glyph of the cell's font in the cell, its clear pixels in the background colour.
// 7-pixel cells show the glyph's left seven columns; 16-pixel cells double them.
void RipTextWindow::drawCell(uint8_t c) {
    ScreenView view(bgi_);
    const bool tall = cellH_ == 14;
    const uint8_t* glyph = tall ? kFont8x14 + c * 14 : kFont8x8 + c * 8;
    const int left = (x0_ + col_) * cellW_, top = (y0_ + row_) * cellH_;
    // Bold sets the colour's bright bit: foreground 4 draws as 12.
    const int fore = bold_ ? fore_ | 8 : fore_;
    for (int y = 0; y < cellH_; ++y)
        for (int x = 0; x < cellW_; ++x) {
            int bit = cellW_ == 16 ? x / 2 : x;
            bgi_.putpixel(left + x, top + y, (glyph[y] & (0x80 >> bit)) ? fore : back_);
        }
}

void RipTextWindow::scrollUp() {
    ScreenView view(bgi_);
    const int left = x0_ * cellW_, right = (x1_ + 1) * cellW_ - 1;
    const int top = y0_ * cellH_, bottom = (y1_ + 1) * cellH_ - 1;
    // A window one row high has nothing to move, so only the last row's clear runs; if getimage
    // fails, the rows stay and the last row is still cleared.
    if (bottom - top + 1 > cellH_) {
        std::vector<uint8_t> block(bgi_.imageBytes(left, top + cellH_, right, bottom));
        if (bgi_.getimage(left, top + cellH_, right, bottom, block.data(), block.size()))
            bgi_.putimage(left, top, block.data(), block.size(), bgi::COPY_PUT);
    }
    fillCells(0, rows() - 1, cols() - 1, rows() - 1, 0);
}

void RipTextWindow::newLine() {
    col_ = 0;
    // On the bottom row without wrapping, the cursor stays on that row at column 0, so further
    // text overwrites it.
    if (row_ + 1 < rows()) {
        ++row_;
    } else if (wrap_) {
        scrollUp();
    }
}

void RipTextWindow::put(uint8_t c) {
    // While an escape is open, every byte goes to the parser, line ends and control bytes
    // included.
    if (escape_) {
        ansi(c);
        return;
    }
    switch (c) {
        case 0x1B:
            escape_ = 1;
            return;
        // Carriage return and backspace move the cursor even when the window is disabled; line
        // feed and drawing need it enabled.
        case '\r':
            col_ = 0;
            return;
        // Unlike newLine, the line feed keeps the column; only '\r' returns it to 0.
        case '\n':
            if (!enabled_) return;
            if (row_ + 1 < rows())
                ++row_;
            else if (wrap_)
                scrollUp();
            return;
        case '\b':
            if (col_ > 0) --col_;
            return;
        case '\f':
            eraseWindow();
            return;
        case 0:
        case 7:
            return;
        default:
            break;
    }
    if (!enabled_) return;
    // The wrap waits for the next printable byte: after the last column the cursor sits one past
    // it, so a full-width line followed by "\r\n" leaves no blank line.
    if (col_ >= cols()) {
        if (!wrap_) return;  // cut at the right margin
        newLine();
    }
    drawCell(c);
    ++col_;
}

// "ESC [" parameters and a final letter; other escapes end with their next character.
void RipTextWindow::ansi(uint8_t c) {
    if (escape_ == 1) {
        escape_ = c == '[' ? 2 : 0;
        // Emptied at the start of every escape, so a sequence never inherits the previous one's
        // digits.
        params_.clear();
        return;
    }
    if ((c >= '0' && c <= '9') || c == ';' || c == '?' || c == '=') {
        // Characters past 32 are dropped, but the sequence is still read to its final letter.
        if (params_.size() < 32) params_.push_back(static_cast<char>(c));
        return;
    }
    escape_ = 0;
    ansiCommand(c);
}

void RipTextWindow::ansiCommand(uint8_t final) {
    std::vector<int> n;
    int value = -1;
    // The appended ';' pushes the last parameter too, and empty parameters are stored as -1 for
    // arg to default: "[;5H" gives n = {-1, 5}, row 1, column 5.
    for (char ch : params_ + ";") {
        if (ch >= '0' && ch <= '9') {
            value = (value < 0 ? 0 : value * 10) + (ch - '0');
        } else if (ch == ';') {
            n.push_back(value);
            value = -1;
        }
    }
    auto arg = [&](size_t i, int dflt) { return i < n.size() && n[i] >= 0 ? n[i] : dflt; };
    switch (final) {
        case 'm':
            // Parameters apply in order: "0;1;31" resets, sets bold, then foreground 4. A bare
            // "ESC [ m" has one parameter, -1, which reads as 0 and resets.
            for (size_t i = 0; i < n.size(); ++i) {
                int v = arg(i, 0);
                if (v == 0) fore_ = 7, back_ = 0, bold_ = false;
                if (v == 1) bold_ = true;
                if (v >= 30 && v <= 37) fore_ = kAnsiColors[v - 30];
                if (v >= 40 && v <= 47) back_ = kAnsiColors[v - 40];
            }
            break;
        case 'H':
        case 'f':
            // Row comes first, then column, both counted from 1.
            gotoXY(arg(1, 1) - 1, arg(0, 1) - 1);
            break;
        case 'A':
            gotoXY(col_, row_ - arg(0, 1));
            break;
        case 'B':
            gotoXY(col_, row_ + arg(0, 1));
            break;
        case 'C':
            gotoXY(col_ + arg(0, 1), row_);
            break;
        case 'D':
            gotoXY(col_ - arg(0, 1), row_);
            break;
        case 'J':
            // Only 2 clears the window; other values do nothing.
            if (arg(0, 0) == 2) eraseWindow();
            break;
        case 'K':
            eraseToLineEnd();
            break;
        case '!':  // the version query "ESC [ !" is consumed
            if (arg(0, 0) == 1) commandsOff_ = true;
            if (arg(0, 0) == 2) commandsOff_ = false;
            break;
        default:
            break;
    }
}

}  // namespace qv
