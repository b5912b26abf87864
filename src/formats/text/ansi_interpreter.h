// The ANSI interpreter: reads a file byte by byte, follows the control codes and escape
// sequences, and hands every printable character with its colour to a target, either the
// scroll-back buffer (BufferTarget, below) or the live screen (ScreenTarget, live_display.h).
//
// The interpreter is a template over its target so that the per-byte path has no virtual
// call. A target provides:
//   bool stopRequested() const              keys that end reading, tested before every byte
//   bool store(AnsiState&, uint8_t ch)      place a printable (advances the cursor); true ends
//   bool store(AnsiState&, uint8_t ch, char32_t beyond)   (optional) the same, with the
//                                           character of UTF-8 text that code page 437 lacks
//                                           and ch ('?') stands for, 0 for none
//   void lineFeed(AnsiState&)               LF
//   void clearScreen()                      ESC [ 2 J and a page break (after the cursor is homed)
//   void eraseInLine(const AnsiState&)      ESC [ K: the scroll-back clears from the cursor to
//                                           the end of its row, the live screen the whole row
//   kFormFeedAlwaysClears (optional, static) true: every FF clears the screen, as on the live
//                                           screen; else only FF at the start of a row does
//   uint32_t cursorDown(uint32_t row, int n)   the row after ESC [ n B
//   void iceColors(bool on)                 ESC [ ? 33 h (on) and ESC [ ? 33 l (off)
//
// Lines are AnsiState::width cells long (80 unless the file's SAUCE record sets another).
//
// Files of PCBoard (@X colours, @CLS@, @POS:nn@), Avatar (^V, ^Y, ^L codes) or a BBS's colour
// codes (|07 pipe codes, Celerity's |w, WWIV's 0x03 and a digit, Wildcat's @07@) are read
// with their codes as a second set on top of the escape sequences, which work in them too.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "formats/text/byte_reader.h"
#include "formats/text/cell_colors.h"
#include "formats/text/line_ends.h"
#include "formats/text/text_codes.h"

namespace qv {

// The ANSI colour numbers 0-7 as PC text colours.
inline constexpr uint8_t ansiColorMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct AnsiState {
    // Enough for the longest SGR art writes: bold, blink and both colours in 24 bits.
    static constexpr int kParams = 16;

    uint16_t width = 80;  // cells a line
    uint32_t row = 0;     // wide enough for any file: line feeds never wrap it round
    uint16_t column = 0;
    uint8_t foreground = 7;
    uint8_t background = 0;
    bool bold = false;
    bool blink = false;
    // Bright colours chosen by number (SGR 90-97 and 100-107) rather than by bold or blink.
    bool brightForeground = false;
    bool brightBackground = false;
    // SGR 7 replaces the colours; SGR 27 puts back the ones it replaced.
    bool inverse = false;
    uint8_t beforeInverse[2] = {};
    bool boldBeforeInverse = false, blinkBeforeInverse = false;
    bool brightBeforeInverse[2] = {};
    uint32_t savedRow = 0;
    uint16_t savedColumn = 0;
    // After a cursor right to just past the last column: column is the last for every other
    // purpose, but the next character or cursor right starts the next row.
    bool pastMargin = false;
    int16_t params[kParams] = {};
    int paramIndex = 0;
    bool stop = false;
    // The attribute a printable gets now: bold sets bit 3 of the foreground and blink bit 3
    // of the background, and the stored colours keep those bits.
    uint8_t attribute = 0x07;
    // Colours of the cell's own beside the attribute, kOwnColor | 0xRRGGBB or 0.
    uint32_t foregroundRgb = 0, backgroundRgb = 0;
    uint32_t rgbBeforeInverse[2] = {};
    // The parameters were written with colons (38:2::r:g:b).
    bool colonParams = false;

    // The colours of FF and ESC [ 2 J: light grey on black, bold and blink kept.
    void resetColors() {
        foreground = 7;
        background = 0;
        brightForeground = brightBackground = inverse = false;
        foregroundRgb = backgroundRgb = 0;
        updateAttribute();
    }

    void updateAttribute() {
        foreground = (bold || brightForeground) ? (foreground | 8) : (foreground & 7);
        background = (blink || brightBackground) ? (background | 8) : (background & 7);
        attribute = static_cast<uint8_t>(background * 16 + foreground);
    }
};

enum class ReadEnd { Finished, KeyPressed };

// Applies the SGR parameters params[0] .. params[paramIndex].
void applySgr(AnsiState& s);
// ESC [ 1 ; r ; g ; b t (foreground) and ESC [ 0 ; r ; g ; b t (background), written after
// an ordinary SGR by editors with 24-bit colours; other t sequences (window operations) are
// ignored.
void applyRgbT(AnsiState& s);

template <class Target>
class AnsiInterpreter {
  public:
    // The reader must not have been read from: the file's line ends are looked at first.
    // width is the canvas width, 1 to 255 cells a line.
    AnsiInterpreter(ByteReader& reader, Target& target, int width = 80,
                    TextCodes codes = TextCodes::Ansi)
        : in_(reader), t_(target), codes_(codes) {
        s_.width = static_cast<uint16_t>(width >= 1 && width <= 255 ? width : 80);
        const LineEnds ends = lineEndsOf(reader.source());
        lfReturns_ = ends == LineEnds::LfNewLine;
        crFeeds_ = ends == LineEnds::CrNewLine;
    }

    ReadEnd run() {
        while (!s_.stop) {
            if (t_.stopRequested()) return ReadEnd::KeyPressed;
            int b = next();
            if (b < 0 || b == 26) break;
            beyond437_ = fromReplay_ ? 0 : in_.beyond437();
            step(static_cast<uint8_t>(b));
        }
        return ReadEnd::Finished;
    }

    const AnsiState& state() const { return s_; }

  private:
    // The next byte: first those a code that was not one gave back, then the file's.
    int next() {
        if (replayAt_ < replayLength_) {
            fromReplay_ = true;
            return replay_[replayAt_++];
        }
        fromReplay_ = false;
        return in_.next();
    }
    void unget() {
        if (fromReplay_)
            --replayAt_;
        else
            in_.unget();
    }

    void step(uint8_t b) {
        act(b);
        previous_ = b;
    }

    void act(uint8_t b) {
        if (codes_ != TextCodes::Ansi && secondSetCode(b)) return;
        switch (b) {
            case 8:
                // Back one column, not past the first, as the DOS console moves for BS.
                if (s_.pastMargin)
                    s_.pastMargin = false;
                else if (s_.column > 0)
                    --s_.column;
                break;
            case 9:
                s_.pastMargin = false;
                s_.column = static_cast<uint16_t>(s_.column + 8 - s_.column % 8);
                if (s_.column >= s_.width) s_.column = 0;
                break;
            case 10:
                s_.pastMargin = false;
                // In a file of CR line ends the LF of a CR LF pair ends the same line.
                if (crFeeds_ && previous_ == 13) break;
                if (lfReturns_) s_.column = 0;
                t_.lineFeed(s_);
                break;
            case 12:
                formFeed();
                break;
            case 13:
                s_.pastMargin = false;
                s_.column = 0;
                if (crFeeds_) t_.lineFeed(s_);
                break;
            case 27:
                escape();
                break;
            default:
                if (s_.pastMargin) nextRow();
                if (storeRead(b)) s_.stop = true;
                break;
        }
    }

    // FF at the start of a row (after a line end or a clear) is a page break, as printers and
    // BBS terminals take it: the screen is cleared. After other cells on its row a picture
    // shows it as the glyph of 0x0C, one cell in the colours now, as the DOS console prints
    // it; the live screen, a terminal, clears on every FF.
    void formFeed() {
        if (formFeedAlwaysClears() || (s_.column == 0 && !s_.pastMargin))
            clearAndHome();
        else
            print(12);
    }
    static constexpr bool formFeedAlwaysClears() {
        if constexpr (requires { Target::kFormFeedAlwaysClears; })
            return Target::kFormFeedAlwaysClears;
        else
            return false;
    }

    void escape() {
        int b = next();
        if (b < 0) {
            s_.stop = true;
            return;
        }
        escapeWith(b);
    }

    // The byte after ESC: a control sequence, a saved or restored cursor, or a string to
    // skip. Any other byte is dropped, whatever it is.
    void escapeWith(int b) {
        switch (b) {
            case '[':
                controlSequence();
                break;
            case '7':
                saveCursor();
                break;
            case '8':
                restoreCursor();
                break;
            case 'P':
            case ']':
                skipString(b == ']');
                break;
            default:
                break;
        }
    }

    void controlSequence() {
        for (int16_t& v : s_.params) v = 0;
        s_.paramIndex = 0;
        s_.colonParams = false;
        int b = next();
        // A leading ?, =, < or > marks a private mode, which only ESC [ ? 33 h/l acts on.
        const bool privateMode = b == '?' || b == '=' || b == '<' || b == '>';
        const int marker = b;
        bool parameters = false;
        if (privateMode) b = next();
        for (;; b = next()) {
            if (b < 0) {
                s_.stop = true;
                return;
            }
            if (b == '?') b = '0';
            if (b >= '0' && b <= '9') {
                parameters = true;
                // Parameters past the sixth are read and dropped.
                if (s_.paramIndex < AnsiState::kParams) {
                    int16_t& v = s_.params[s_.paramIndex];
                    v = static_cast<int16_t>(static_cast<uint16_t>(v) * 10u + (b - '0'));
                }
            } else if (b == ';' || b == ':') {
                parameters = true;
                if (b == ':') s_.colonParams = true;
                ++s_.paramIndex;
            } else if (b >= 0x20 && b <= 0x2F) {
                skipIntermediates();
                return;
            } else if (privateMode) {
                if (marker == '?' && (b == 'h' || b == 'l') && hasParameter(33))
                    t_.iceColors(b == 'h');
                return;
            } else if ((b == 'M' || b == 'N' || b == '|') && !parameters) {
                skipMusic();
                return;
            } else {
                final(static_cast<uint8_t>(b));
                return;
            }
        }
    }

    // A sequence with intermediate bytes (a font choice ESC [ n ; n SP D, the speed of an
    // animation ESC [ n ; n * r) has no form here: it is skipped up to its final byte. A
    // byte that can be neither ends it and is read as art.
    void skipIntermediates() {
        for (;;) {
            int b = next();
            if (b < 0) {
                s_.stop = true;
                return;
            }
            if (b >= 0x20 && b <= 0x2F) continue;
            if (b < 0x40 || b > 0x7E) unget();
            return;
        }
    }

    bool hasParameter(int value) const {
        int last = s_.paramIndex < AnsiState::kParams ? s_.paramIndex : AnsiState::kParams - 1;
        for (int i = 0; i <= last; ++i)
            if (s_.params[i] == value) return true;
        return false;
    }

    // A music string: the notes, lengths, tempos and modes it may hold, up to the 0x0E that
    // ends it. Any other byte ends it too and is read as art.
    void skipMusic() {
        for (;;) {
            int b = next();
            if (b < 0) {
                s_.stop = true;
                return;
            }
            if (b == 14) return;
            if (!isMusicByte(static_cast<uint8_t>(b))) {
                unget();
                return;
            }
        }
    }

    static bool isMusicByte(uint8_t b) {
        constexpr std::string_view kMusic = "aAbBcCdDeEfFgGlLmMnNoOpPsStT0123456789.-+#<> ";
        return kMusic.find(static_cast<char>(b)) != std::string_view::npos;
    }

    // A device control string (sixel pictures) or an operating system command, up to its
    // terminator ESC \ (or BEL for the latter). Another ESC ends the string and starts an
    // escape of its own; ^Z ends the art as everywhere else.
    void skipString(bool bellEnds) {
        for (;;) {
            int b = next();
            if (b < 0 || b == 26) {
                s_.stop = true;
                return;
            }
            if (b == 7 && bellEnds) return;
            if (b != 27) continue;
            b = next();
            if (b < 0) {
                s_.stop = true;
                return;
            }
            if (b == '\\') return;
            if (b == 'P' || b == ']') {
                bellEnds = b == ']';
                continue;
            }
            escapeWith(b);
            return;
        }
    }

    void saveCursor() {
        s_.savedRow = s_.row;
        s_.savedColumn = s_.column;
    }
    void restoreCursor() {
        s_.pastMargin = false;
        s_.row = s_.savedRow;
        s_.column = s_.savedColumn;
    }

    // Cursor right: a move past the last column stops there, as on the DOS console,
    // except one that ends exactly one past it. That one, written by editors that skip the
    // blank end of a row instead of ending the line, leaves the cursor past the margin: the
    // next character starts the next row, and a further move right goes on into it.
    void cursorRight(int count) {
        if (s_.pastMargin) nextRow();
        const int c = s_.column + count;
        const int last = s_.width - 1;
        if (c == s_.width) {
            s_.column = static_cast<uint16_t>(last);
            s_.pastMargin = true;
        } else {
            s_.column = static_cast<uint16_t>(c > last ? last : c);
        }
    }

    void nextRow() {
        s_.pastMargin = false;
        s_.column = 0;
        t_.lineFeed(s_);
    }

    void final(uint8_t f) {
        int n = s_.params[0];
        // A relative move counts to 65535 (its parameter read in 16 bits) and stops at the
        // edge whatever its count, as the DOS console and terminals move: ESC [ 255 D is the
        // usual way back to the first column.
        const int count = n == 0 ? 1 : static_cast<uint16_t>(n);
        // Every other move of the cursor ends the stay past the margin; colours and
        // sequences without a form here keep it.
        if (f == 'A' || f == 'B' || f == 'D' || f == 'H' || f == 'f' || (f == 'J' && n == 2))
            s_.pastMargin = false;
        switch (f) {
            case 'A':
                s_.row = s_.row >= static_cast<uint32_t>(count) ? s_.row - count : 0;
                break;
            case 'B':
                s_.row = t_.cursorDown(s_.row, count);
                break;
            case 'C':
                cursorRight(count);
                break;
            case 'D':
                s_.column = static_cast<uint16_t>(s_.column >= count ? s_.column - count : 0);
                break;
            case 'H':
            case 'f':
                s_.row = static_cast<uint16_t>((s_.params[0] == 0 ? 1 : s_.params[0]) - 1);
                s_.column = static_cast<uint16_t>((s_.params[1] == 0 ? 1 : s_.params[1]) - 1);
                break;
            case 'J':
                if (n == 2) clearAndHome();
                break;
            case 'K':
                t_.eraseInLine(s_);
                break;
            case 'm':
                applySgr(s_);
                break;
            case 't':
                applyRgbT(s_);
                break;
            case 's':
                saveCursor();
                break;
            case 'u':
                restoreCursor();
                break;
            default:
                break;
        }
    }

    // A code of the file's second set that b starts, acted on or dropped (true), or none
    // (false): b is then read as ANSI reads it.
    bool secondSetCode(uint8_t b) {
        switch (codes_) {
            case TextCodes::PCBoard:
            case TextCodes::Wildcat:
                return b == '@' && pcbCode();
            case TextCodes::Avatar:
                return avatarCode(b);
            case TextCodes::Pipe:
                return b == '|' && pipeCode();
            case TextCodes::Celerity:
                return b == '|' && celerityCode();
            case TextCodes::Wwiv:
                return b == 3 && wwivCode();
            case TextCodes::Ansi:
                break;
        }
        return false;
    }

    // ---- PCBoard and Wildcat ----

    // After an @: a code it starts, acted on or dropped (true), or nothing (false), the @
    // then being an ordinary character and the bytes after it read again as they come.
    bool pcbCode() {
        int length = 0;
        int b = next();
        if (b < 0) return false;
        if (b == '@') {
            print('@');  // @@ writes one @
            return true;
        }
        replay_[length++] = static_cast<uint8_t>(b);
        if (b == 'X' && codes_ == TextCodes::PCBoard) {
            const int high = next(), low = next();
            if (high >= 0) replay_[length++] = static_cast<uint8_t>(high);
            if (low >= 0) replay_[length++] = static_cast<uint8_t>(low);
            if (hexDigit(high) >= 0 && hexDigit(low) >= 0) {
                if (pcbColors_) pcbColor(hexDigit(high), hexDigit(low));
                return true;
            }
            // @XON@ and @XOFF@ are names like the others; anything else is no code.
            if (length < 3 || replay_[1] != 'O') return giveBack(length);
        }
        // A name up to the closing @.
        for (;;) {
            if (length >= kReplayBytes) return giveBack(length);
            b = next();
            if (b < 0) return giveBack(length);
            if (b == '@') break;
            replay_[length++] = static_cast<uint8_t>(b);
        }
        // Wildcat writes its colours as @ and two hex digits, background first, closed by @.
        if (codes_ == TextCodes::Wildcat && length == 2 && hexDigit(replay_[0]) >= 0 &&
            hexDigit(replay_[1]) >= 0) {
            if (pcbColors_) pcbColor(hexDigit(replay_[0]), hexDigit(replay_[1]));
            return true;
        }
        PcbCode code;
        if (!parsePcbName(replay_, length, &code)) {
            replay_[length++] = '@';
            return giveBack(length);
        }
        actOn(code);
        return true;
    }

    // The bytes after an @ that started no code are read again after it.
    bool giveBack(int length) {
        // Bytes still waiting from an earlier give-back go after these. They are left only
        // when every byte looked at came from there, so both fit where those were.
        const int rest = replayLength_ - replayAt_;
        if (rest > 0) std::memmove(replay_ + length, replay_ + replayAt_, size_t(rest));
        replayAt_ = 0;
        replayLength_ = length + (rest > 0 ? rest : 0);
        return false;
    }

    // @X: the first digit is the background (blink, or bright with iCE colours), the second
    // the foreground.
    void pcbColor(int background, int foreground) {
        s_.inverse = s_.brightForeground = s_.brightBackground = false;
        s_.foregroundRgb = s_.backgroundRgb = 0;
        s_.foreground = static_cast<uint8_t>(foreground & 7);
        s_.bold = (foreground & 8) != 0;
        s_.background = static_cast<uint8_t>(background & 7);
        s_.blink = (background & 8) != 0;
        s_.updateAttribute();
    }

    void actOn(const PcbCode& code) {
        switch (code.kind) {
            case PcbCode::Kind::Clear:
                clearAndHome();
                break;
            case PcbCode::Kind::Position: {
                // Spaces in the colour now up to the column; a column behind the cursor is
                // moved back to.
                const int column = code.value < 1 ? 0 : code.value - 1;
                const int target = column < s_.width ? column : s_.width - 1;
                if (s_.pastMargin) nextRow();
                while (s_.column < target && !s_.stop) print(' ');
                if (s_.column > target) s_.column = static_cast<uint16_t>(target);
                break;
            }
            case PcbCode::Kind::ColorsOn:
                pcbColors_ = true;
                break;
            case PcbCode::Kind::ColorsOff:
                pcbColors_ = false;
                break;
            case PcbCode::Kind::Drop:
                break;
        }
    }

    // ---- Pipe codes (Renegade, Telegard, Mystic) ----

    // After a |: two digits of a colour code, acted on (true), or no code (false), the bytes
    // read again as they come. |00-|15 set the foreground, |16-|23 the background, |24-|31 a
    // background with bit 3 (blinking, or bright with iCE colours). || writes one |, the way
    // such files write a bar that a code might follow.
    bool pipeCode() {
        int length = 0;
        for (int i = 0; i < 2; ++i) {
            const int d = next();
            if (d < 0) return giveBack(length);
            if (i == 0 && d == '|') {
                print('|');
                return true;
            }
            replay_[length++] = static_cast<uint8_t>(d);
            if (d < '0' || d > '9') return giveBack(length);
        }
        const int value = (replay_[0] - '0') * 10 + (replay_[1] - '0');
        if (value > kLastPipeCode) return giveBack(length);
        if (value < 16)
            setColor(false, value);
        else
            setColor(true, value - 16);
        return true;
    }

    // ---- Celerity ----

    // After a |: a letter choosing a colour (k b g c r m y w, capitals the bright ones) for
    // the foreground, or for the background after |S, which swaps which of the two the
    // letters set. Any other byte is no code.
    bool celerityCode() {
        const int letter = next();
        if (letter < 0) return false;
        if (letter == 'S') {
            celerityBackground_ = !celerityBackground_;
            return true;
        }
        const int color = celerityColor(letter);
        if (color < 0) {
            replay_[0] = static_cast<uint8_t>(letter);
            return giveBack(1);
        }
        setColor(celerityBackground_, color);
        return true;
    }

    // ---- WWIV ----

    // After 0x03: a digit choosing one of the board's ten colours (true), or no code (false):
    // the 0x03 is then the heart character.
    bool wwivCode() {
        const int digit = next();
        if (digit < 0) return false;
        if (digit < '0' || digit > '9') {
            replay_[0] = static_cast<uint8_t>(digit);
            return giveBack(1);
        }
        setAttribute(kWwivColors[digit - '0']);
        return true;
    }

    // One of the two colours, 0-15 in PC order; bit 3 of a background blinks (bright with
    // iCE colours). The other colour stays.
    void setColor(bool background, int color) {
        s_.inverse = false;
        if (background) {
            s_.background = static_cast<uint8_t>(color & 7);
            s_.blink = (color & 8) != 0;
            s_.brightBackground = false;
            s_.backgroundRgb = 0;
        } else {
            s_.foreground = static_cast<uint8_t>(color & 7);
            s_.bold = (color & 8) != 0;
            s_.brightForeground = false;
            s_.foregroundRgb = 0;
        }
        s_.updateAttribute();
    }

    // ---- Avatar ----

    // An Avatar control code and its parameters, acted on (true), or a byte that starts
    // none (false).
    bool avatarCode(uint8_t b) {
        switch (b) {
            case 12:
                clearAndHome();
                setAttribute(3);  // Avatar's clear leaves cyan on black
                return true;
            case 25: {
                const int ch = next(), count = next();
                if (ch < 0 || count < 0) {
                    s_.stop = true;
                    return true;
                }
                for (int i = 0; i < count && !s_.stop; ++i) print(static_cast<uint8_t>(ch));
                return true;
            }
            case 22:
                avatarCommand();
                return true;
            default:
                return false;
        }
    }

    void avatarCommand() {
        const int c = next();
        if (c < 0) {
            s_.stop = true;
            return;
        }
        switch (c) {
            case 1: {
                const int attr = next();
                if (attr >= 0) setAttribute(static_cast<uint8_t>(attr & 0x7F));
                break;
            }
            case 2:
                s_.blink = true;
                s_.updateAttribute();
                break;
            case 3:
                s_.pastMargin = false;
                if (s_.row > 0) --s_.row;
                break;
            case 4:
                s_.pastMargin = false;
                s_.row = t_.cursorDown(s_.row, 1);
                break;
            case 5:
                s_.pastMargin = false;
                if (s_.column > 0) --s_.column;
                break;
            case 6:
                if (!s_.pastMargin && s_.column + 1 < s_.width) ++s_.column;
                break;
            case 7:
                clearToLineEnd();
                break;
            case 8: {
                const int row = next(), column = next();
                if (row < 0 || column < 0) break;
                s_.pastMargin = false;
                s_.row = static_cast<uint32_t>(row > 0 ? row - 1 : 0);
                const int col = column > 0 ? column - 1 : 0;
                s_.column = static_cast<uint16_t>(col < s_.width ? col : s_.width - 1);
                break;
            }
            default:
                skipAvatarPlus(c);
                break;
        }
    }

    // The area codes of the later Avatar (scroll, clear and fill an area, insert mode,
    // delete, pattern repeat) have no form in a scroll-back picture: their parameters are
    // read past. Any other byte after ^V is shown as its character.
    void skipAvatarPlus(int c) {
        int skip = -1;
        switch (c) {
            case 9:
            case 14:
                skip = 0;
                break;
            case 10:
            case 11:
                skip = 5;
                break;
            case 12:
                skip = 3;
                break;
            case 13:
                skip = 4;
                break;
            case 25: {
                const int n = next();
                skip = n < 0 ? 0 : n + 1;
                break;
            }
            default:
                print(static_cast<uint8_t>(c));
                return;
        }
        for (int i = 0; i < skip; ++i)
            if (next() < 0) return;
    }

    void setAttribute(uint8_t attr) {
        s_.inverse = s_.brightForeground = s_.brightBackground = false;
        s_.foregroundRgb = s_.backgroundRgb = 0;
        s_.foreground = attr & 7;
        s_.bold = (attr & 8) != 0;
        s_.background = (attr >> 4) & 7;
        s_.blink = (attr & 0x80) != 0;
        s_.updateAttribute();
    }

    // Spaces in the colour now from the cursor to the end of its row; the cursor stays.
    // Counted by cells, not by watching the row: on the live screen's bottom row the last
    // cell scrolls the screen and the row number stays the same.
    void clearToLineEnd() {
        if (s_.pastMargin) return;
        const uint32_t row = s_.row;
        const uint16_t column = s_.column;
        for (int c = column; c < s_.width && !s_.stop; ++c) print(' ');
        s_.row = row;
        s_.column = column;
    }

    // ---- shared ----

    // The byte run() read, with the character it stands for when code page 437 lacks that,
    // for a target that keeps such characters.
    bool storeRead(uint8_t b) {
        const char32_t beyond = b == '?' ? beyond437_ : 0;
        beyond437_ = 0;
        if constexpr (requires(AnsiState & s) { t_.store(s, b, beyond); })
            return t_.store(s_, b, beyond);
        else
            return t_.store(s_, b);
    }

    void print(uint8_t ch) {
        if (s_.pastMargin) nextRow();
        if (t_.store(s_, ch)) s_.stop = true;
    }

    void clearAndHome() {
        s_.pastMargin = false;
        s_.resetColors();
        s_.row = 0;
        s_.column = 0;
        t_.clearScreen();
    }

    static constexpr int kReplayBytes = 24;

    ByteReader& in_;
    Target& t_;
    TextCodes codes_;
    bool pcbColors_ = true;            // @XOFF@ turns the @X colours off, @XON@ back on
    bool celerityBackground_ = false;  // Celerity's |S: the letters set the background
    uint8_t replay_[kReplayBytes + 1] = {};
    int replayLength_ = 0, replayAt_ = 0;
    bool fromReplay_ = false;
    uint8_t previous_ = 0;    // the byte read before the one being acted on
    char32_t beyond437_ = 0;  // the character the '?' just read stands for, 0 for none
    AnsiState s_;
    bool lfReturns_ = false;  // a file with LF line ends: LF also returns the cursor
    bool crFeeds_ = false;    // a file with CR line ends: CR also feeds a line
};

}  // namespace qv
