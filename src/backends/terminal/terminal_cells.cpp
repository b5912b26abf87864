/*
 * Turns a VGA text screen into a grid of terminal cells and writes the escape sequences that bring
 * a terminal from the last painted grid to a new one. textCells reads text memory the way the
 * renderer does, viewportFor and cropCells cut out the part round the cursor when the terminal is
 * smaller, and CellPainter::paint diffs the result against shown_. Between calls the painter keeps
 * the shown grid, the cursor position and the current SGR state, so invalidate or
 * forgetCursorAndColors must be called whenever anything else writes to the terminal. Colours go
 * out as 24-bit, the nearest of xterm's 256, or the nearest of the 16 ANSI ones.
 */
#include "backends/terminal/terminal_cells.h"

#include <algorithm>
#include <cstring>

#include "machine/cp437.h"
#include "machine/renderer.h"

namespace qv {

namespace {

// Each cell is two bytes, character then attribute, so the cell count is half the text memory;
// addresses are masked with one less than it.
constexpr uint32_t kTextCells = Video::kTextMemoryBytes / 2;  // cell addresses wrap

// The 16 VGA text colours in ANSI order (black, red, green, yellow, blue, magenta, cyan,
// white, then the bright ones), as terminals number them.
constexpr uint32_t kAnsi16[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                  0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                  0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

int channel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 255);
}

// Squared RGB distance; the square root is left out because results are only compared.
int distance(uint32_t a, uint32_t b) {
    const int dr = channel(a, 16) - channel(b, 16), dg = channel(a, 8) - channel(b, 8),
              db = channel(a, 0) - channel(b, 0);
    return dr * dr + dg * dg + db * db;
}

void appendNumber(std::string* out, int n) {
    *out += std::to_string(n);
}

}  // namespace

void textCells(const Video& v, uint64_t frame, CellScreen* out) {
    const int cols = v.textColumns(), rows = v.textRows();
    out->resize(cols, rows);
    uint32_t colors[16];
    textColors(v, colors);
    const uint8_t* mem = v.textMemory();
    const uint32_t* own = v.cellColorsOrNull();
    // Blinking characters flip every 16 frames: frames 0-15 show them, frames 16-31 hide them.
    const bool blinkHidden = (frame / 16) & 1;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            // With start 0 and line offset 80, row 2 column 5 is cell 165, whose bytes sit at 330
            // and 331.
            const uint32_t cell =
                (v.startAddress() + static_cast<uint32_t>(row) * v.lineOffset() + col) &
                (kTextCells - 1);
            const uint8_t ch = mem[cell * 2], attr = mem[cell * 2 + 1];
            TermCell& t = out->at(col, row);
            t.fg = colors[attr & 15 & v.colorPlaneEnable()];
            // With blink on, attribute bit 7 means blink, so only 8 backgrounds remain; with it
            // off, all 16 are available.
            t.bg = colors[v.blink() ? (attr >> 4) & 7 : attr >> 4];
            if (own) {
                // A nonzero own colour replaces the palette colour; zero leaves the palette colour
                // in place.
                if (own[cell * 2]) t.fg = ownColor(own[cell * 2], v.ownColorLook(), false);
                if (own[cell * 2 + 1]) t.bg = ownColor(own[cell * 2 + 1], v.ownColorLook(), true);
            }
            // A glyph the program loaded gives its own code point; 0 falls back to the CP437
            // mapping.
            const char32_t loaded = v.glyphCodePoint(ch, attr);
            t.ch = loaded != 0 ? loaded : cp437ToUnicode(ch);
            if (v.blink() && (attr & 0x80) && blinkHidden) t.ch = U' ';
            t.underline = false;
        }
    }
    // The cursor shows while (frame / 8) is even, and only if it lies inside the grid.
    if (v.cursorVisible() && ((frame / 8) & 1) == 0 && v.cursorColumn() < cols &&
        v.cursorRow() < rows)
        out->at(v.cursorColumn(), v.cursorRow()).underline = true;
}

// A null variable counts as empty; "xterm-256color" contains "256" and so gives Palette256.
ColorDepth colorDepthFrom(const char* colorterm, const char* term) {
    const std::string ct = colorterm ? colorterm : "", t = term ? term : "";
    if (ct == "truecolor" || ct == "24bit") return ColorDepth::TrueColor;
    if (t.find("256") != std::string::npos || t.find("direct") != std::string::npos)
        return ColorDepth::Palette256;
    return ColorDepth::Basic16;
}

// Each channel snaps to the nearest of the six cube levels (ties keep the lower one). For 0xAA5500
// that is 175, 95, 0, cube 130 at distance 125; the grey candidate is 88 at distance 14477, so 130
// wins.
int nearest256(uint32_t rgb) {
    static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
    auto level = [](int v) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(kLevels[i] - v) < std::abs(kLevels[best] - v)) best = i;
        return best;
    };
    const int r = level(channel(rgb, 16)), g = level(channel(rgb, 8)), b = level(channel(rgb, 0));
    const int cube = 16 + 36 * r + 6 * g + b;
    const uint32_t cubeRgb = static_cast<uint32_t>(kLevels[r] << 16 | kLevels[g] << 8 | kLevels[b]);
    // The grey ramp 232-255 runs 8, 18, ..., 238.
    const int mean = (channel(rgb, 16) + channel(rgb, 8) + channel(rgb, 0)) / 3;
    // Adding 5 rounds the mean to the nearest ramp step, clamped to the 24 greys.
    const int step = std::clamp((mean - 8 + 5) / 10, 0, 23);
    const uint32_t greyLevel = static_cast<uint32_t>(8 + step * 10);
    const uint32_t grey = greyLevel << 16 | greyLevel << 8 | greyLevel;
    return distance(rgb, grey) < distance(rgb, cubeRgb) ? 232 + step : cube;
}

// Among equally near colours the lowest ANSI number wins.
int nearest16(uint32_t rgb) {
    int best = 0;
    for (int i = 1; i < 16; ++i)
        if (distance(rgb, kAnsi16[i]) < distance(rgb, kAnsi16[best])) best = i;
    return best;
}

// Example: an 80x25 screen on an 80x24 terminal shows 23 rows; with the cursor on row 20, row =
// clamp(20 - 11, 0, 2) = 2.
Viewport viewportFor(int screenColumns, int screenRows, int termColumns, int termRows,
                     int cursorColumn, int cursorRow) {
    Viewport v;
    if (screenColumns <= termColumns && screenRows <= termRows) {
        v.columns = screenColumns;
        v.rows = screenRows;
        return v;
    }
    v.partial = true;
    v.columns = std::min(screenColumns, termColumns);
    v.rows = std::min(screenRows, termRows - 1);
    // The cursor in the middle of what is shown, as far as the screen's edges allow.
    v.column = std::clamp(cursorColumn - v.columns / 2, 0, screenColumns - v.columns);
    v.row = std::clamp(cursorRow - v.rows / 2, 0, screenRows - v.rows);
    return v;
}

// The viewport must lie inside the screen; viewportFor guarantees this.
void cropCells(const CellScreen& screen, const Viewport& view, CellScreen* out) {
    out->resize(view.columns, view.rows);
    for (int row = 0; row < view.rows; ++row)
        for (int col = 0; col < view.columns; ++col)
            out->at(col, row) = screen.at(view.column + col, view.row + row);
}

// A size change, including the 0x0 left by invalidate(), forces a full repaint. Cells are compared
// with shown_ only when the sizes match.
bool CellPainter::paint(const CellScreen& screen, std::string* out) {
    const bool full = shown_.columns != screen.columns || shown_.rows != screen.rows;
    if (full) {
        // Default colours, a cleared screen: the cells not covered show the terminal's own.
        *out += "\x1b[0m\x1b[2J";
        // After the clear, colours and cursor are unknown, so the first cell sends both.
        sgrKnown_ = false;
        cursorCol_ = cursorRow_ = -1;
    } else if (const int lines = scrolledBy(screen)) {
        scroll(lines, out);
    }
    for (int row = 0; row < screen.rows; ++row) {
        for (int col = 0; col < screen.columns; ++col) {
            const TermCell& cell = screen.at(col, row);
            // Unchanged cells are skipped. After a skip, moveTo sends a cursor move; consecutive
            // changed cells reuse the cursor as printing advanced it.
            if (!full && shown_.at(col, row) == cell) continue;
            moveTo(col, row, out);
            setColors(cell, out);
            appendUtf8(out, cell.ch);
            // At the last column the terminal waits to wrap: where the cursor is then is
            // not certain.
            if (++cursorCol_ >= screen.columns) cursorCol_ = cursorRow_ = -1;
        }
    }
    shown_ = screen;
    return full;
}

namespace {

// Both grids must have the same column count; paint only calls this when the sizes match.
bool sameRow(const CellScreen& a, int rowA, const CellScreen& b, int rowB) {
    return std::equal(&a.at(0, rowA), &a.at(0, rowA) + a.columns, &b.at(0, rowB));
}

// Rows of `now` equal to the rows of `before` `lines` further down (up when negative).
int rowsMovedBy(const CellScreen& now, const CellScreen& before, int lines) {
    int count = 0;
    for (int row = 0; row < now.rows; ++row) {
        const int from = row + lines;
        if (from >= 0 && from < before.rows && sameRow(now, row, before, from)) ++count;
    }
    return count;
}

}  // namespace

// Tries shifts from -4 to 4 lines. Because only a strictly better count replaces the best, ties
// keep the first shift found, the most negative.
int CellPainter::scrolledBy(const CellScreen& screen) const {
    constexpr int kMostLines = 4;
    const int unmoved = rowsMovedBy(screen, shown_, 0);
    int best = 0, bestRows = unmoved;
    for (int lines = -kMostLines; lines <= kMostLines; ++lines) {
        if (lines == 0) continue;
        const int rows = rowsMovedBy(screen, shown_, lines);
        if (rows > bestRows) {
            best = lines;
            bestRows = rows;
        }
    }
    // Worth it only when moving keeps clearly more lines than staying (blank lines match
    // either way).
    return bestRows >= unmoved + 2 ? best : 0;
}

// The terminal's S scrolls content up by lines and T scrolls it down. shown_ is then shifted the
// same way, so the following diff sends only the rows that came in.
void CellPainter::scroll(int lines, std::string* out) {
    // Within the grid's lines only (the scroll region), so that a note below stays put.
    *out += "\x1b[1;";
    *out += std::to_string(shown_.rows);
    *out += "r\x1b[";
    *out += std::to_string(std::abs(lines));
    *out += lines > 0 ? "S" : "T";
    *out += "\x1b[r";  // the region back to the whole screen; this homes the cursor
    cursorCol_ = cursorRow_ = -1;
    const CellScreen before = shown_;
    // The lines that came in hold whatever the terminal filled them with: none matches.
    TermCell unknown;
    // No cell holds this character, so every row that came in compares unequal and is sent.
    unknown.ch = 0xFFFFFFFF;
    for (int row = 0; row < shown_.rows; ++row) {
        const int from = row + lines;
        for (int col = 0; col < shown_.columns; ++col)
            shown_.at(col, row) = from >= 0 && from < before.rows ? before.at(col, from) : unknown;
    }
}

// CUP counts from 1, so cell (0, 0) is sent as row 1, column 1.
void CellPainter::moveTo(int col, int row, std::string* out) {
    if (col == cursorCol_ && row == cursorRow_) return;
    *out += "\x1b[";
    appendNumber(out, row + 1);
    *out += ';';
    appendNumber(out, col + 1);
    *out += 'H';
    cursorCol_ = col;
    cursorRow_ = row;
}

// Only attributes that differ from the last SGR go out; a background-only change sends just
// "48;...".
void CellPainter::setColors(const TermCell& cell, std::string* out) {
    const bool fg = !sgrKnown_ || sgr_.fg != cell.fg, bg = !sgrKnown_ || sgr_.bg != cell.bg,
               ul = !sgrKnown_ || sgr_.underline != cell.underline;
    if (!fg && !bg && !ul) return;
    *out += "\x1b[";
    bool first = true;
    auto separate = [&] {
        if (!first) *out += ';';
        first = false;
    };
    if (ul) {
        separate();
        *out += cell.underline ? "4" : "24";
    }
    if (fg) {
        separate();
        appendColor(cell.fg, false, out);
    }
    if (bg) {
        separate();
        appendColor(cell.bg, true, out);
    }
    *out += 'm';
    sgr_ = cell;
    sgrKnown_ = true;
}

// For Basic16, colour 9 (bright red) gives 30 + 1 + 60 = 91 as foreground and 101 as background.
void CellPainter::appendColor(uint32_t rgb, bool background, std::string* out) const {
    switch (depth_) {
        case ColorDepth::TrueColor:
            *out += background ? "48;2;" : "38;2;";
            appendNumber(out, channel(rgb, 16));
            *out += ';';
            appendNumber(out, channel(rgb, 8));
            *out += ';';
            appendNumber(out, channel(rgb, 0));
            break;
        case ColorDepth::Palette256:
            *out += background ? "48;5;" : "38;5;";
            appendNumber(out, nearest256(rgb));
            break;
        case ColorDepth::Basic16: {
            const int n = nearest16(rgb);
            appendNumber(out, (background ? 40 : 30) + (n & 7) + (n >= 8 ? 60 : 0));
            break;
        }
    }
}

}  // namespace qv
