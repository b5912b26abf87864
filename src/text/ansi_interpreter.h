// The ANSI interpreter: reads a file byte by byte, follows the control codes and escape
// sequences, and hands every printable character with its colour to a target, either the
// scroll-back buffer (BufferTarget, below) or the live screen (ScreenTarget, live_display.h).
//
// The interpreter is a template over its target so that the per-byte path has no virtual
// call. A target provides:
//   bool stopRequested() const              keys that end reading, tested before every byte
//   bool store(AnsiState&, uint8_t ch)      place a printable (advances the cursor); true ends
//   void lineFeed(AnsiState&)               LF
//   void formFeed()                         FF (after the colours are reset)
//   void clearScreen()                      ESC [ 2 J (after the cursor is homed)
//   void clearRow(uint16_t row)             ESC [ K
//   uint16_t cursorDown(uint16_t row, int n)   the row after ESC [ n B
#pragma once

#include <cstdint>

#include "text/byte_reader.h"

namespace qv {

// The ANSI colour numbers 0-7 as PC text colours.
inline constexpr uint8_t ansiColorMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct AnsiState {
    static constexpr int kParams = 6;

    uint16_t row = 0;
    uint16_t column = 0;
    uint8_t foreground = 7;
    uint8_t background = 0;
    bool bold = false;
    bool blink = false;
    uint16_t savedRow = 0, savedColumn = 0;
    int16_t params[kParams] = {};
    int paramIndex = 0;
    bool stop = false;
    // The attribute a printable gets now: bold sets bit 3 of the foreground and blink bit 3
    // of the background, and the stored colours keep those bits.
    uint8_t attribute = 0x07;

    void updateAttribute() {
        foreground = bold ? (foreground | 8) : (foreground & 7);
        background = blink ? (background | 8) : (background & 7);
        attribute = static_cast<uint8_t>(background * 16 + foreground);
    }
};

enum class ReadEnd { Finished, KeyPressed };

// Applies the SGR parameters params[0] .. params[paramIndex].
void applySgr(AnsiState& s);

template <class Target>
class AnsiInterpreter {
  public:
    AnsiInterpreter(ByteReader& reader, Target& target) : in_(reader), t_(target) {}

    ReadEnd run() {
        while (!s_.stop) {
            if (t_.stopRequested()) return ReadEnd::KeyPressed;
            int b = in_.next();
            if (b < 0 || b == 26) break;
            step(static_cast<uint8_t>(b));
        }
        return ReadEnd::Finished;
    }

    const AnsiState& state() const { return s_; }

  private:
    void step(uint8_t b) {
        switch (b) {
            case 8:
                break;
            case 9:
                s_.column = static_cast<uint16_t>(s_.column + 8 - s_.column % 8);
                if (s_.column >= 80) s_.column = 0;
                break;
            case 10:
                t_.lineFeed(s_);
                break;
            case 12:
                s_.foreground = 7;
                s_.background = 0;
                s_.updateAttribute();
                t_.formFeed();
                break;
            case 13:
                s_.column = 0;
                break;
            case 27:
                escape();
                break;
            default:
                if (t_.store(s_, b)) s_.stop = true;
                break;
        }
    }

    void escape() {
        int b = in_.next();
        if (b < 0) {
            s_.stop = true;
            return;
        }
        if (b != '[') return;  // the byte after a lone ESC is dropped, whatever it is
        for (int16_t& v : s_.params) v = 0;
        s_.paramIndex = 0;
        for (;;) {
            b = in_.next();
            if (b < 0) {
                s_.stop = true;
                return;
            }
            if (b == '?') b = '0';
            if (b >= '0' && b <= '9') {
                // Parameters past the sixth are read and dropped.
                if (s_.paramIndex < AnsiState::kParams) {
                    int16_t& v = s_.params[s_.paramIndex];
                    v = static_cast<int16_t>(static_cast<uint16_t>(v) * 10u + (b - '0'));
                }
            } else if (b == ';') {
                ++s_.paramIndex;
            } else {
                final(static_cast<uint8_t>(b));
                return;
            }
        }
    }

    void final(uint8_t f) {
        int n = s_.params[0];
        int count = n == 0 ? 1 : n;
        switch (f) {
            case 'A':
                if (s_.row >= count) s_.row = static_cast<uint16_t>(s_.row - count);
                break;
            case 'B':
                s_.row = t_.cursorDown(s_.row, count);
                break;
            case 'C': {
                uint16_t c = static_cast<uint16_t>(s_.column + count);
                s_.column = c > 79 ? 79 : c;
                break;
            }
            case 'D':
                if (s_.column >= count) s_.column = static_cast<uint16_t>(s_.column - count);
                break;
            case 'H':
            case 'f':
                s_.row = static_cast<uint16_t>((s_.params[0] == 0 ? 1 : s_.params[0]) - 1);
                s_.column = static_cast<uint16_t>((s_.params[1] == 0 ? 1 : s_.params[1]) - 1);
                break;
            case 'J':
                if (n == 2) {
                    s_.foreground = 7;
                    s_.background = 0;
                    s_.updateAttribute();
                    s_.row = 0;
                    s_.column = 0;
                    t_.clearScreen();
                }
                break;
            case 'K':
                t_.clearRow(s_.row);
                break;
            case 'm':
                applySgr(s_);
                break;
            case 's':
                s_.savedRow = s_.row;
                s_.savedColumn = s_.column;
                break;
            case 'u':
                s_.row = s_.savedRow;
                s_.column = s_.savedColumn;
                break;
            default:
                break;
        }
    }

    ByteReader& in_;
    Target& t_;
    AnsiState s_;
};

}  // namespace qv
