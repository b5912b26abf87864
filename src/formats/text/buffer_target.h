// The interpreter's target for reading a whole text into cells: printable characters go into
// a store of cells (the viewer's scroll-back buffer, or a TextCanvas for the export).
//
// A clear of the screen (ESC [ 2 J, a page break) erases what the earlier page drew once the
// next page draws its first cell, so the picture is the last screen that holds anything, as
// the file left the screen where it was made: animations end on their last frame, and a
// file that clears the screen on leaving keeps the page it showed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "formats/text/ansi_interpreter.h"
#include "formats/text/file_ice.h"

namespace qv {

// How reading is paced: whether to stop before the next byte, and what happens after each
// character is stored. Reading into a picture never stops and takes no time.
struct NoTextPacing {
    bool stopRequested() const { return false; }
    void afterCharacter() {}
};

// Store takes cells by index (row * width + column) and drops those past its line limit;
// its width is the interpreter's.
template <class Store, class Pacing = NoTextPacing>
class BufferTarget {
  public:
    explicit BufferTarget(Store& buffer, Pacing pacing = Pacing())
        : buffer_(buffer), pacing_(pacing), limit_(buffer.lineLimit()) {}

    bool stopRequested() const { return pacing_.stopRequested(); }

    // A store that keeps characters code page 437 lacks (putBeyond437) is given them.
    bool store(AnsiState& s, uint8_t ch, char32_t beyond = 0) {
        if (s.row >= limit_) {
            cutShort_ = true;  // a character with no line left for it
            return true;
        }
        if (pageBreak_) erasePage();
        // A column past the last (from ESC [ H) lands on the following line; put() drops
        // what would fall past the last line.
        const uint64_t cell = uint64_t{s.row} * s.width + s.column;
        const uint64_t row = cell / s.width;
        if (row < keptRows_) {
            buffer_.put(cell, ch, s.attribute);
            if constexpr (requires { buffer_.putBeyond437(cell, beyond); })
                if (beyond != 0) buffer_.putBeyond437(cell, beyond);
            // Colours of their own are kept once a file has chosen one; from then on every
            // cell says whether it has them, so that a plain cell written later over one
            // loses them.
            if ((s.foregroundRgb | s.backgroundRgb) != 0 || ownColors_) {
                ownColors_ = true;
                buffer_.putColors(cell, s.foregroundRgb, s.backgroundRgb);
            }
            if (row < limit_) drawnOn(static_cast<uint32_t>(row));
        }
        if (++s.column >= s.width) {
            s.column = 0;
            ++s.row;
        }
        pacing_.afterCharacter();
        filled_ = filled_ || s.row >= limit_;
        return filled_;
    }

    // Line feeds past the last line stay there: the row never wraps round to the top.
    void lineFeed(AnsiState& s) {
        if (s.row < limit_) ++s.row;
    }
    // The page drawn so far goes when the next one draws; a clear with nothing drawn since
    // the last one changes nothing.
    void clearScreen() {
        if (drawnRows_ > 0) pageBreak_ = true;
    }
    // Zero cells from the cursor to the end of its row, the cursor staying. Nothing to clear
    // when the cursor waits past the margin or the page is about to go.
    // Rows this page has not drawn on hold only zero cells already.
    void eraseInLine(const AnsiState& s) {
        if (s.pastMargin || pageBreak_ || pageRows_.count(s.row) == 0) return;
        const uint64_t rowStart = uint64_t{s.row} * s.width;
        for (uint32_t column = s.column; column < s.width; ++column) clearCell(rowStart + column);
    }
    // The whole buffer is shown one way: with iCE colours when the file turns them on
    // anywhere (a file may turn them off again after its last line, as a courtesy to the
    // terminal), without when it only turns them off.
    void iceColors(bool on) {
        if (on || ice_ == FileIce::Unset) ice_ = on ? FileIce::On : FileIce::Off;
    }
    FileIce fileIce() const { return ice_; }
    // The buffer has no screen bottom: cursor down stops at the buffer's last line.
    uint32_t cursorDown(uint32_t row, int n) const {
        const uint64_t r = uint64_t{row} + static_cast<uint64_t>(n > 0 ? n : 0);
        return r >= limit_ ? limit_ - 1 : static_cast<uint32_t>(r);
    }

    // The lines to show once reading has ended: down to the lowest row holding a written
    // cell, wherever the cursor ended (files often finish by moving up to a prompt, or with
    // line ends that draw nothing), and at least `atLeast` (the line count a SAUCE record
    // gives), within the buffer.
    // A text that reached or went on past the buffer's last line fills the buffer.
    uint32_t lineCount(uint32_t atLeast = 0) const {
        const uint32_t lines = cutShort_ || filled_ ? limit_ : std::max(drawnRows_, atLeast);
        return lines < limit_ ? lines : limit_;
    }
    // True when the text went on past the buffer's last line.
    bool cutShort() const { return cutShort_; }

    // Cells from this row on move the cursor but are not stored (a thumbnail keeps its
    // first screen, yet reads on to the last page).
    void keepRows(uint32_t rows) { keptRows_ = rows; }

  private:
    Store& buffer_;
    Pacing pacing_;
    uint32_t limit_;
    FileIce ice_ = FileIce::Unset;
    bool cutShort_ = false;
    bool filled_ = false;  // a character took the cursor past the last line
    bool ownColors_ = false;
    uint32_t keptRows_ = UINT32_MAX;
    // The rows holding cells written since the last page break, and the lowest of them + 1.
    // Only those are erased: clearing costs what was drawn, never the rows a far cursor
    // position skipped, and a sparse store makes no blocks for it.
    std::unordered_set<uint32_t> pageRows_;
    uint32_t lastRow_ = UINT32_MAX;  // the row of the last cell stored, known to be in pageRows_
    uint32_t drawnRows_ = 0;
    bool pageBreak_ = false;  // the screen was cleared: the page goes at the next cell

    void drawnOn(uint32_t row) {
        if (row == lastRow_) return;
        pageRows_.insert(row);
        lastRow_ = row;
        drawnRows_ = std::max(drawnRows_, row + 1);
    }

    void clearCell(uint64_t cell) {
        buffer_.put(cell, 0, 0);
        if (ownColors_) buffer_.putColors(cell, 0, 0);
    }
    void erasePage() {
        const uint64_t width = static_cast<uint64_t>(buffer_.width());
        for (uint32_t row : pageRows_)
            for (uint64_t cell = row * width; cell < (row + 1) * width; ++cell) clearCell(cell);
        pageRows_.clear();
        lastRow_ = UINT32_MAX;
        drawnRows_ = 0;
        pageBreak_ = false;
    }
};

}  // namespace qv
