// The interpreter's target for reading a whole text into cells: printable characters go into
// a store of cells (the viewer's scroll-back buffer, or a TextCanvas for the export); clears
// and row erases have no meaning there.
#pragma once

#include <cstdint>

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

    bool store(AnsiState& s, uint8_t ch) {
        if (s.row >= limit_) {
            cutShort_ = true;  // a character with no line left for it
            return true;
        }
        // A column past the last (from ESC [ H) lands on the following line; put() drops
        // what would fall past the last line.
        const uint64_t cell = uint64_t{s.row} * s.width + s.column;
        buffer_.put(cell, ch, s.attribute);
        // Colours of their own are kept once a file has chosen one; from then on every cell
        // says whether it has them, so that a plain cell written later over one loses them.
        if ((s.foregroundRgb | s.backgroundRgb) != 0 || ownColors_) {
            ownColors_ = true;
            buffer_.putColors(cell, s.foregroundRgb, s.backgroundRgb);
        }
        if (++s.column >= s.width) {
            s.column = 0;
            ++s.row;
        }
        pacing_.afterCharacter();
        return s.row >= limit_;
    }

    // Line feeds past the last line stay there: the row never wraps round to the top.
    void lineFeed(AnsiState& s) {
        if (s.row < limit_) ++s.row;
    }
    void formFeed() {}
    void clearScreen() {}
    void clearRow(uint32_t) {}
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

    // The lines to show once reading has ended.
    uint32_t lineCount(const AnsiState& s) const {
        uint32_t lines = s.row + (s.column != 0 ? 1 : 0);
        return lines < limit_ ? lines : limit_;
    }
    // True when the text went on past the buffer's last line.
    bool cutShort() const { return cutShort_; }

  private:
    Store& buffer_;
    Pacing pacing_;
    uint32_t limit_;
    FileIce ice_ = FileIce::Unset;
    bool cutShort_ = false;
    bool ownColors_ = false;
};

}  // namespace qv
