// The RIPscrip text window: raw text (everything outside command lines) is drawn into it in
// character cells over the graphics, with a text cursor, line ends, wrapping and scrolling,
// and the few ANSI sequences a terminal session sends (colours, cursor position, clearing).
#pragma once

#include <cstdint>
#include <string>

#include "bgi/bgi.h"

namespace qv {

class RipTextWindow {
  public:
    explicit RipTextWindow(Bgi& bgi) : bgi_(bgi) {}

    // |w: the window in cells of the size's font (absolute screen cells, corners included);
    // all zero disables it. The cursor goes home unless only the wrap changed.
    void define(int x0, int y0, int x1, int y1, int wrap, int size);
    // The whole screen in 8x8 cells, wrapping: the window at the start and after |*.
    void reset();
    void put(uint8_t c);
    void gotoXY(int col, int row);
    void home() { col_ = row_ = 0; }
    void eraseWindow();     // |e: colour 0, cursor home
    void eraseToLineEnd();  // |>
    bool enabled() const { return enabled_; }
    // "ESC [ 1 !" turns the reading of command lines off (they are then text), "ESC [ 2 !"
    // back on.
    bool commandsOff() const { return commandsOff_; }
    int column() const { return col_; }
    int row() const { return row_; }

  private:
    int cols() const { return x1_ - x0_ + 1; }
    int rows() const { return y1_ - y0_ + 1; }
    void drawCell(uint8_t c);
    void fillCells(int col0, int row0, int col1, int row1, int color);  // window cells
    void newLine();
    void scrollUp();
    void ansi(uint8_t c);
    void ansiCommand(uint8_t final);

    Bgi& bgi_;
    bool enabled_ = true;
    int x0_ = 0, y0_ = 0, x1_ = 79, y1_ = 42;
    bool wrap_ = true;
    int cellW_ = 8, cellH_ = 8, size_ = 0;
    int col_ = 0, row_ = 0;
    int fore_ = 7, back_ = 0;
    bool bold_ = false;
    bool commandsOff_ = false;
    // ANSI escape state: 0 none, 1 after ESC, 2 inside "ESC [".
    int escape_ = 0;
    std::string params_;
};

}  // namespace qv
