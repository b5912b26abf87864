// The sets of codes a text file may be written in beside ANSI escape sequences: PCBoard's
// @-codes, Avatar's control codes and the colour codes of BBS menus and bulletins (pipe
// codes, Celerity's letters, WWIV's heart codes, Wildcat's @-colours), all read by the ANSI
// interpreter on top of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/byte_stream.h"

namespace qv {

enum class TextCodes : uint8_t { Ansi, PCBoard, Avatar, Pipe, Celerity, Wwiv, Wildcat };
inline constexpr int kTextCodesCount = 7;

// The name --codes takes for a set ("ansi", "pcboard", "avatar", "pipe", "celerity", "wwiv",
// "wildcat"), and the set of a name (also "renegade", "telegard" and "mystic" for the pipe
// codes); nothing for a name of no set.
const char* textCodesName(TextCodes codes);
std::optional<TextCodes> textCodesNamed(const std::string& name);
// The names --codes takes, for messages: "ansi, pcboard, ...".
std::string textCodesNames();

// The colour codes a text file is found by its content to be written in: the pipe codes,
// WWIV's heart codes or Wildcat's @-colours when at least kCodesToDetect of one of them stand
// in the first kDetectBytes of the art (from the stream's position to `end` or a ^Z; the
// position is kept), else Ansi. Celerity's codes (a bar and a letter) are common in plain
// text drawings and are never guessed.
inline constexpr int kCodesToDetect = 3;
inline constexpr int64_t kDetectBytes = 256 * 1024;
TextCodes detectTextCodes(ByteStream& in, int64_t end);
TextCodes detectTextCodes(const uint8_t* bytes, size_t size);

// Pipe codes |00 to |31: 00-15 the foreground, 16-23 the background, 24-31 a bright (or
// blinking) background.
inline constexpr int kLastPipeCode = 31;

// The attribute of WWIV's heart code 0x03 followed by a digit: the ten colours a WWIV board
// has unless its sysop changed them.
inline constexpr uint8_t kWwivColors[10] = {0x07, 0x0B, 0x0E, 0x05, 0x1F,
                                            0x02, 0x8C, 0x09, 0x01, 0x03};
// The colour 0-15 of a Celerity letter (k b g c r m y w, capitals bright), or -1.
int celerityColor(int letter);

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
