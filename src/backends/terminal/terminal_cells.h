// Text screens as terminal cells: each VGA cell one terminal cell, its character as Unicode
// and its colours as the DAC shows them, and the bytes that bring a terminal from what it
// shows to a new grid, sending only the cells that changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/video.h"

namespace qv {

struct TermCell {
    char32_t ch = U' ';
    uint32_t fg = 0xAAAAAA;  // 0x00RRGGBB
    uint32_t bg = 0;
    bool underline = false;  // the text cursor, drawn by the backend
    bool operator==(const TermCell&) const = default;
};

struct CellScreen {
    int columns = 0;
    int rows = 0;
    std::vector<TermCell> cells;
    bool operator==(const CellScreen&) const = default;
    TermCell& at(int col, int row) { return cells[static_cast<size_t>(row) * columns + col]; }
    const TermCell& at(int col, int row) const {
        return cells[static_cast<size_t>(row) * columns + col];
    }
    void resize(int cols, int rowCount) {
        columns = cols;
        rows = rowCount;
        cells.assign(static_cast<size_t>(cols) * rowCount, TermCell{});
    }
};

// The cells a text screen shows in the given frame: the display start and line offset as
// the renderer reads them, the colours of the DAC through the attribute palette (and the
// cells' own colours), blinking characters hidden in their off phase and the cursor as an
// underline in its on phase, as the renderer draws them.
void textCells(const Video& video, uint64_t frame, CellScreen* out);

// How many colours the terminal shows.
enum class ColorDepth { TrueColor, Palette256, Basic16 };
// From the environment: COLORTERM=truecolor or 24bit gives 24-bit colour, a TERM naming 256
// colours the 256 of xterm, any other the 16 basic ones.
ColorDepth colorDepthFrom(const char* colorterm, const char* term);

// The nearest colour of xterm's 256 (the 6x6x6 cube and the grey ramp, from 16 on).
int nearest256(uint32_t rgb);
// The nearest of the 16 VGA text colours, as its ANSI number 0-15 (red before blue).
int nearest16(uint32_t rgb);

// The part of a larger screen shown on a smaller terminal.
struct Viewport {
    int column = 0, row = 0;  // the screen's first cell shown
    int columns = 0, rows = 0;
    bool partial = false;  // the terminal is smaller than the screen: a note line says so
};
// The whole screen when it fits the terminal; otherwise the part round the cursor, with the
// terminal's last line left for the note.
Viewport viewportFor(int screenColumns, int screenRows, int termColumns, int termRows,
                     int cursorColumn, int cursorRow);
// The part of the screen a viewport shows.
void cropCells(const CellScreen& screen, const Viewport& view, CellScreen* out);

// Brings the terminal from the grid last painted to a new one, at the terminal's top left:
// cursor moves and colour changes only where needed, and only the cells that changed. When
// the new grid is the old one moved up or down by a few lines (a text view scrolling), the
// terminal moves its lines itself and only the lines that came in are sent.
class CellPainter {
  public:
    explicit CellPainter(ColorDepth depth = ColorDepth::TrueColor) : depth_(depth) {}
    void setDepth(ColorDepth depth) {
        depth_ = depth;
        invalidate();
    }
    // The terminal's picture was lost (resized, redrawn by another program): the next paint
    // clears it and sends every cell.
    void invalidate() { shown_.resize(0, 0); }
    // Something else was written to the terminal: where the cursor is and which colours are
    // set are no longer known.
    void forgetCursorAndColors() {
        cursorCol_ = cursorRow_ = -1;
        sgrKnown_ = false;
    }
    // True when it cleared the terminal first (the first paint, a new size, after
    // invalidate()): whatever else was on it is gone.
    bool paint(const CellScreen& screen, std::string* out);

  private:
    // The lines the grid moved up (positive) or down since the last paint, 0 for none.
    int scrolledBy(const CellScreen& screen) const;
    void scroll(int lines, std::string* out);
    void moveTo(int col, int row, std::string* out);
    void setColors(const TermCell& cell, std::string* out);
    void appendColor(uint32_t rgb, bool background, std::string* out) const;

    ColorDepth depth_;
    CellScreen shown_;
    int cursorCol_ = -1, cursorRow_ = -1;  // -1: not known
    bool sgrKnown_ = false;
    TermCell sgr_;
};

}  // namespace qv
