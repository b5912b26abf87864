// The live display: the interpreter draws every character straight onto the text screen
// while it reads, pausing charDelay milliseconds after each one, so the art builds up as
// it did over a modem line. Nothing scrolls back; what leaves the top is gone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dos/files.h"
#include "formats/text/ansi_interpreter.h"
#include "screen/beyond_banks.h"
#include "screen/text_modes.h"
#include "screen/viewing_context.h"

namespace qv {

class ScreenTarget {
  public:
    // beyond: where the characters code page 437 lacks are in the font banks, or null.
    ScreenTarget(ViewingContext& p, ScreenSize screen, const BeyondBanks* beyond = nullptr);

    bool stopRequested() const { return endKeyDown(keys_); }

    // A character code page 437 lacks (beyond, ch its '?') shows through the code the font
    // banks hold it at, when they hold it.
    bool store(AnsiState& s, uint8_t ch, char32_t beyond = 0) {
        // Cells that fall outside the screen (rows past the bottom through ESC [ H, columns
        // of a canvas wider than the screen) are dropped.
        const int margin = marginFor(s);
        int64_t cell = int64_t{s.row} * columns_ + margin + s.column;
        if (cell >= 0 && cell < cells_ && margin + s.column < std::max(columns_, 80)) {
            uint8_t* q = screen_ + cell * 2;
            q[1] = ascii_ ? 0x07 : s.attribute;
            q[0] = beyond != 0 && beyond_ != nullptr ? beyond_->codeOf(beyond, q[1]) : ch;
            if ((s.foregroundRgb | s.backgroundRgb) != 0 || ownColors_) putColors(s, cell);
        }
        if (++s.column >= s.width) {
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
    void clearScreen();
    // ESC [ K zeroes the cursor's whole screen row, the part left of the cursor too, as this
    // display always has; nothing below the screen.
    void eraseInLine(const AnsiState& s);
    // Every FF clears the screen and homes the cursor, as on a terminal.
    static constexpr bool kFormFeedAlwaysClears = true;
    uint32_t cursorDown(uint32_t row, int n) const {
        uint16_t r = static_cast<uint16_t>(row + n);
        return r >= rows_ ? static_cast<uint32_t>(rows_ - 1) : r;
    }
    // The screen switches at once: what is already shown changes with it.
    void iceColors(bool on);

  private:
    void scrollUp();
    void putColors(const AnsiState& s, int64_t cell);
    int marginFor(const AnsiState& s) const {
        return s.width <= 80 ? margin_ : std::max((columns_ - s.width) / 2, 0);
    }

    ViewingContext& p_;
    const ViewerKeys& keys_;
    uint8_t* screen_;
    int rows_, columns_, margin_;
    int64_t cells_;
    bool ascii_;
    bool ownColors_ = false;  // the layer of colours of the cells' own is in use
    int delayMs_;
    const BeyondBanks* beyond_;
};

// Plays the open file onto the screen, then waits for Esc, Space or Enter and their
// release. The keyboard hook must be installed. UTF-8 text is read once beforehand, to
// place its characters code page 437 lacks in the font banks.
void playLive(ViewingContext& p, ByteStream& file, const ViewerPalettes& pals,
              TextCodes codes = TextCodes::Ansi);

}  // namespace qv
