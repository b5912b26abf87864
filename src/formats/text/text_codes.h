// The sets of codes a text file may be written in beside ANSI escape sequences: PCBoard's
// @-codes and Avatar's control codes, both read by the ANSI interpreter on top of its own.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

enum class TextCodes : uint8_t { Ansi, PCBoard, Avatar };

// A PCBoard @-code: the name between the two @ (or X and two hex digits for a colour).
struct PcbCode {
    enum class Kind : uint8_t { Clear, Position, ColorsOn, ColorsOff, Drop };
    Kind kind = Kind::Drop;
    int value = 0;  // the column of @POS:nn@ (1-based)
};

// Reads the name of a code between two @ (@CLS@, @POS:12@, @PAUSE@, macros such as
// @USER@). False when it is no name a code may have: the @ is then an ordinary character.
bool parsePcbName(const uint8_t* name, int length, PcbCode* code);

// The value of a hexadecimal digit, or -1.
inline int hexDigit(int b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    return -1;
}

}  // namespace qv
