#include "formats/text/text_codes.h"

#include <cctype>
#include <string_view>

namespace qv {

namespace {

bool isNameByte(uint8_t b) {
    return (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == ':' || b == '_';
}

}  // namespace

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
