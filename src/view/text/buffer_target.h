// The interpreter's target for viewing after reading: printable characters go into the
// scroll-back buffer; clears and row erases have no meaning there.
#pragma once

#include <cstdint>

#include "formats/text/ansi_interpreter.h"
#include "formats/text/text_canvas.h"
#include "machine/pc.h"
#include "screen/text_modes.h"
#include "screen/viewer_keys.h"
#include "view/text/scrollback_buffer.h"

namespace qv {

// Store is the scroll-back buffer for viewing, or a TextCanvas for the export; both take
// cells by index (row * width + column) and drop those past their line limit. Their width
// is the interpreter's.
template <class Store = ScrollbackBuffer>
class BufferTarget {
  public:
    BufferTarget(Store& buffer, const ViewerKeys& keys, Pc& pc, int charDelayMs)
        : buffer_(buffer),
          keys_(keys),
          pc_(pc),
          limit_(buffer.lineLimit()),
          delayMs_(charDelayMs) {}

    bool stopRequested() const { return keys_.escape != 0; }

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
        if (delayMs_ != 0) pc_.pauseMs(delayMs_);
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
    const ViewerKeys& keys_;
    Pc& pc_;
    uint32_t limit_;
    int delayMs_;
    FileIce ice_ = FileIce::Unset;
    bool cutShort_ = false;
    bool ownColors_ = false;
};

}  // namespace qv
