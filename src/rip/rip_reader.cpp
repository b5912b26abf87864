/*
 * Turns the bytes of a RipInput into RIP characters, base-36 numbers and text fields. Every read
 * goes through nextByte, which maps the input's negative end to kRipEnd. A backslash drops the
 * rest of its line. Reaching kRipEnd sets stop, after which every read returns kRipEnd or nothing
 * at once. A '|' met while reading a number or a text is consumed and remembered in pendingBar.
 */
#include "rip/rip_reader.h"

namespace qv {

int ripDigit(uint8_t c) {
    // '0'-'9' give 0-9 and 'A'-'Z' give 10-35; any other byte, lowercase included, counts as 0.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 0;
}

uint8_t RipReader::nextByte() {
    int b = input_.next();
    return b < 0 ? kRipEnd : static_cast<uint8_t>(b);
}

uint8_t RipReader::skipContinuation() {
    uint8_t b;
    do b = nextByte();
    while (b != '\n' && b != kRipEnd);
    // The newline belongs to the skipped part, so the byte after it is the one returned.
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

uint16_t RipReader::readRipNumber() {
    uint8_t first = readRipChar();
    uint8_t second = readRipChar();
    // A bar right after one digit ends the number early, so "5|" gives 5. Otherwise both digits
    // count: "1Z" gives 1*36+35 = 71.
    if (second == '|') {
        pendingBar = true;
        return static_cast<uint16_t>(ripDigit(first));
    }
    return static_cast<uint16_t>(ripDigit(first) * 36 + ripDigit(second));
}

std::string RipReader::readRipText() {
    std::string text;
    if (stop) return text;
    auto keep = [&](uint8_t b) {
        // A longer text is still read to its end, but only its first kRipTextChars bytes are kept.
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
            b = skipContinuation();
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
