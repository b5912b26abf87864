// The live display: the interpreter draws every character straight onto the text screen
// while it reads, pausing charDelay milliseconds after each one, so the art builds up as
// it did over a modem line. Nothing scrolls back; what leaves the top is gone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "frame/program.h"
#include "platform/files.h"
#include "text/ansi_interpreter.h"
#include "text/text_modes.h"

namespace qv {

class ScreenTarget {
  public:
    ScreenTarget(Program& p, ScreenSize screen);

    bool stopRequested() const { return endKeyDown(keys_); }

    bool store(AnsiState& s, uint8_t ch) {
        // Cells that fall outside the screen (rows past the bottom through ESC [ H) are
        // dropped.
        int64_t cell = int64_t{s.row} * columns_ + margin_ + s.column;
        if (cell >= 0 && cell < cells_) {
            uint8_t* q = screen_ + cell * 2;
            q[0] = ch;
            q[1] = ascii_ ? 0x07 : s.attribute;
        }
        if (++s.column >= 80) {
            s.column = 0;
            lineFeed(s);
        }
        if (delayMs_ != 0) p_.pc.pauseMs(delayMs_);
        return false;
    }

    void lineFeed(AnsiState& s) {
        if (++s.row >= static_cast<uint32_t>(rows_)) {
            s.row = static_cast<uint32_t>(rows_ - 1);
            scrollUp();
        }
    }
    void formFeed() { clearScreen(); }
    void clearScreen() { std::memset(screen_, 0, static_cast<size_t>(cells_) * 2); }
    void clearRow(uint32_t row) {
        if (row < static_cast<uint32_t>(rows_))
            std::memset(screen_ + size_t{row} * columns_ * 2, 0, size_t(columns_) * 2);
    }
    uint32_t cursorDown(uint32_t row, int n) const {
        uint16_t r = static_cast<uint16_t>(row + n);
        return r >= rows_ ? static_cast<uint32_t>(rows_ - 1) : r;
    }
    // The screen switches at once: what is already shown changes with it.
    void iceColors(bool on);

  private:
    void scrollUp();

    Program& p_;
    const ViewerKeys& keys_;
    uint8_t* screen_;
    int rows_, columns_, margin_;
    int64_t cells_;
    bool ascii_;
    int delayMs_;
};

// Plays the open file onto the screen, then waits for Esc, Space or Enter and their
// release. The keyboard hook must be installed.
void playLive(Program& p, File& file, const ViewerPalettes& pals);

}  // namespace qv
