#include "formats/rip/rip_reader.h"

namespace qv {

int ripDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 0;
}

uint8_t RipReader::nextByte() {
    if (pushedBack_ >= 0) {
        int b = pushedBack_;
        pushedBack_ = -1;
        return static_cast<uint8_t>(b);
    }
    int b = input_.next();
    return b < 0 ? kRipEnd : static_cast<uint8_t>(b);
}

uint8_t RipReader::skipContinuation() {
    uint8_t b;
    do b = nextByte();
    while (b != '\n' && b != kRipEnd);
    return b == '\n' ? nextByte() : b;
}

uint8_t RipReader::readRipChar() {
    if (stop) {
        current = kRipEnd;
        return kRipEnd;
    }
    uint8_t b = nextByte();
    if (b == '\\') b = skipContinuation();
    current = b;
    if (b == kRipEnd) stop = kStopEndOfData;
    return b;
}

namespace {

bool endsCommand(uint8_t c) {
    return c == '|' || c == '\r' || c == '\n' || c == kRipEnd;
}

}  // namespace

void RipReader::unread(uint8_t c) {
    pushedBack_ = c;
}

// A command whose fields were cut short by its line end or the next command reads its
// missing fields as 0 without reading on; a short last field is the digits it has.
uint16_t RipReader::readRipNumber() {
    if (pendingBar || current == '\r' || current == '\n') return 0;
    uint8_t first = readRipChar();
    if (endsCommand(first)) {
        if (first == '|') pendingBar = true;
        return 0;
    }
    uint8_t second = readRipChar();
    if (endsCommand(second)) {
        if (second == '|') pendingBar = true;
        return static_cast<uint16_t>(ripDigit(first));
    }
    return static_cast<uint16_t>(ripDigit(first) * 36 + ripDigit(second));
}

uint8_t RipReader::readRipDigit() {
    if (pendingBar || current == '\r' || current == '\n') return 0;
    uint8_t c = readRipChar();
    if (endsCommand(c)) {
        if (c == '|') pendingBar = true;
        return 0;
    }
    return static_cast<uint8_t>(ripDigit(c));
}

std::string RipReader::readRipText() {
    std::string text;
    if (stop || pendingBar || current == '\r' || current == '\n') return text;
    auto keep = [&](uint8_t b) {
        if (text.size() < kRipTextChars) text.push_back(static_cast<char>(b));
    };
    for (;;) {
        uint8_t b = nextByte();
        current = b;
        if (b == '\r' || b == '\n') break;
        if (b == kRipEnd) {
            stop = kStopEndOfData;
            break;
        }
        if (b == '|') {
            pendingBar = true;
            break;
        }
        if (b == '\\') {
            // "\|", "\\" and "\!" give the character itself; a backslash at the line's
            // end continues the text on the next line.
            b = nextByte();
            if (b == '\r' || b == '\n') {
                if (b == '\r') {
                    uint8_t lf = nextByte();
                    if (lf != '\n') unread(lf);
                }
                continue;
            }
            current = b;
            if (b == kRipEnd) {
                stop = kStopEndOfData;
                break;
            }
        }
        keep(b);
    }
    // The text is used as a zero-terminated string: a zero byte ends it.
    return text.substr(0, text.find('\0'));
}

}  // namespace qv
