/*
 * Names the board colour-code sets, guesses which one a text uses by counting its codes, and
 * parses the name of a PCBoard @ code. detectTextCodes on a stream reads at most kDetectBytes from
 * the current position, hands them to the byte version and puts the stream back. celerityColor
 * maps a letter to a text colour.
 */
#include "formats/text/text_codes.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace qv {

namespace {

// Bytes an @ code's name may hold are upper-case letters, digits, ':' and '_'; a lower-case byte
// means it is not a name.
bool isNameByte(uint8_t b) {
    return (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == ':' || b == '_';
}

struct CodesName {
    const char* name;
    TextCodes codes;
};

// The first name of each set is its own; the others are the boards that wrote it.
constexpr CodesName kCodesNames[] = {
    {"ansi", TextCodes::Ansi},         {"pcboard", TextCodes::PCBoard},
    {"avatar", TextCodes::Avatar},     {"pipe", TextCodes::Pipe},
    {"celerity", TextCodes::Celerity}, {"wwiv", TextCodes::Wwiv},
    {"wildcat", TextCodes::Wildcat},   {"renegade", TextCodes::Pipe},
    {"telegard", TextCodes::Pipe},     {"mystic", TextCodes::Pipe},
};

bool isDigit(uint8_t b) {
    return b >= '0' && b <= '9';
}

}  // namespace

// The first entry for a set gives its name, so Pipe is named "pipe", not "renegade"; an unlisted
// set falls back to "ansi".
const char* textCodesName(TextCodes codes) {
    for (const CodesName& n : kCodesNames)
        if (n.codes == codes) return n.name;
    return "ansi";
}

// Matched without regard to case: "Mystic" gives Pipe.
std::optional<TextCodes> textCodesNamed(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const CodesName& n : kCodesNames)
        if (lower == n.name) return n.codes;
    return std::nullopt;
}

std::string textCodesNames() {
    std::string names;
    for (const CodesName& n : kCodesNames) {
        if (!names.empty()) names += ", ";
        names += n.name;
    }
    return names;
}

// Lower case gives 0-7 in the order k b g c r m y w, and upper case the same plus 8: 'r' is 4, 'R'
// is 12; any other byte gives -1.
int celerityColor(int letter) {
    constexpr std::string_view kLetters = "kbgcrmyw";
    const bool bright = letter >= 'A' && letter <= 'Z';
    const size_t at = kLetters.find(static_cast<char>(bright ? letter - 'A' + 'a' : letter));
    if (at == std::string_view::npos) return -1;
    return static_cast<int>(at) + (bright ? 8 : 0);
}

TextCodes detectTextCodes(const uint8_t* bytes, size_t size) {
    int pipe = 0, wwiv = 0, wildcat = 0;
    for (size_t i = 0; i < size && bytes[i] != 26; ++i) {
        const size_t left = size - i;
        const uint8_t b = bytes[i];
        // A pipe code counts only with two digits no higher than kLastPipeCode, a WWIV one as byte
        // 3 and a digit, and a Wildcat one as @, two hex digits and @.
        if (b == '|' && left >= 3 && isDigit(bytes[i + 1]) && isDigit(bytes[i + 2]) &&
            (bytes[i + 1] - '0') * 10 + (bytes[i + 2] - '0') <= kLastPipeCode)
            ++pipe;
        else if (b == 3 && left >= 2 && isDigit(bytes[i + 1]))
            ++wwiv;
        else if (b == '@' && left >= 4 && hexDigit(bytes[i + 1]) >= 0 &&
                 hexDigit(bytes[i + 2]) >= 0 && bytes[i + 3] == '@')
            ++wildcat;
    }
    const int most = std::max({pipe, wwiv, wildcat});
    // Fewer than kCodesToDetect of the commonest kind leave plain ANSI; ties go to pipe, then
    // WWIV.
    if (most < kCodesToDetect) return TextCodes::Ansi;
    return most == pipe ? TextCodes::Pipe : most == wwiv ? TextCodes::Wwiv : TextCodes::Wildcat;
}

TextCodes detectTextCodes(ByteStream& in, int64_t end) {
    const int64_t start = in.tell();
    if (start < 0 || end <= start) return TextCodes::Ansi;
    std::vector<uint8_t> head(static_cast<size_t>(std::min(end - start, kDetectBytes)));
    head.resize(in.read(head.data(), head.size()));
    in.seekStart(start);
    return detectTextCodes(head.data(), head.size());
}

bool parsePcbName(const uint8_t* name, int length, PcbCode* code) {
    if (length <= 0) return false;
    for (int i = 0; i < length; ++i)
        if (!isNameByte(name[i])) return false;
    const std::string_view n(reinterpret_cast<const char*>(name), static_cast<size_t>(length));
    *code = PcbCode{};
    if (n == "CLS") {
        code->kind = PcbCode::Kind::Clear;
    } else if (n == "XON") {
        code->kind = PcbCode::Kind::ColorsOn;
    } else if (n == "XOFF") {
        code->kind = PcbCode::Kind::ColorsOff;
    } else if (n.substr(0, 4) == "POS:" && n.size() > 4 && n.size() <= 7) {
        int column = 0;
        for (char c : n.substr(4)) {
            if (c < '0' || c > '9') return true;  // a code of no meaning here: dropped
            column = column * 10 + (c - '0');
        }
        code->kind = PcbCode::Kind::Position;
        code->value = column;
    }
    // @PAUSE@, @MORE@, @BEEP@, @DELAY:nn@, @HANGUP@ and user macros have no form in a
    // picture: they are dropped.
    return true;
}

}  // namespace qv
