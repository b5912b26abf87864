// The keyboard's codes, one table for the program, the backends, the fuzz rig and the tests:
// set-1 scan codes of the keys the program reads (a key's release is its code with the break
// bit), and the BIOS key words (scan code high, character low) the program waits for.
#pragma once

#include <cstdint>

namespace qv {

namespace scan {
constexpr uint8_t kBreakBit = 0x80;
constexpr uint8_t kExtendedPrefix = 0xE0;
constexpr uint8_t kEsc = 0x01;
constexpr uint8_t kBackspace = 0x0E;
constexpr uint8_t kTab = 0x0F;
constexpr uint8_t kEnter = 0x1C;
constexpr uint8_t kPadStar = 0x37;
constexpr uint8_t kAlt = 0x38;
constexpr uint8_t kSpace = 0x39;
constexpr uint8_t kF1 = 0x3B;
constexpr uint8_t kF2 = 0x3C;
constexpr uint8_t kF3 = 0x3D;
constexpr uint8_t kF4 = 0x3E;
constexpr uint8_t kF5 = 0x3F;
constexpr uint8_t kF6 = 0x40;
constexpr uint8_t kF7 = 0x41;
constexpr uint8_t kF8 = 0x42;
constexpr uint8_t kF9 = 0x43;
constexpr uint8_t kHome = 0x47;
constexpr uint8_t kUp = 0x48;
constexpr uint8_t kPgUp = 0x49;
constexpr uint8_t kLeft = 0x4B;
constexpr uint8_t kRight = 0x4D;
constexpr uint8_t kEnd = 0x4F;
constexpr uint8_t kDown = 0x50;
constexpr uint8_t kPgDn = 0x51;

// The letters A to Z, which lie on the keyboard in its rows rather than in order.
constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                  0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                  0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr uint8_t letter(char upperCase) {
    return kLetters[upperCase - 'A'];
}
constexpr uint8_t kA = letter('A');
constexpr uint8_t kI = letter('I');
}  // namespace scan

// The key word of a scan code and the character it carries (0 for keys without one).
constexpr uint16_t keyWord(uint8_t scanCode, uint8_t character = 0) {
    return static_cast<uint16_t>((scanCode << 8) | character);
}
// Alt with a letter carries no character, only the letter's scan code.
constexpr uint16_t altLetterKey(char upperCase) {
    return keyWord(scan::letter(upperCase));
}

constexpr uint16_t kKeyEsc = keyWord(scan::kEsc, 0x1B);
constexpr uint16_t kKeyEnter = keyWord(scan::kEnter, '\r');
constexpr uint16_t kKeySpace = keyWord(scan::kSpace, ' ');
constexpr uint16_t kKeyBackspace = keyWord(scan::kBackspace, '\b');
constexpr uint16_t kKeyUp = keyWord(scan::kUp);
constexpr uint16_t kKeyDown = keyWord(scan::kDown);
constexpr uint16_t kKeyLeft = keyWord(scan::kLeft);
constexpr uint16_t kKeyRight = keyWord(scan::kRight);
constexpr uint16_t kKeyPgUp = keyWord(scan::kPgUp);
constexpr uint16_t kKeyPgDn = keyWord(scan::kPgDn);
constexpr uint16_t kKeyHome = keyWord(scan::kHome);
constexpr uint16_t kKeyEnd = keyWord(scan::kEnd);
constexpr uint16_t kKeyF1 = keyWord(scan::kF1);
constexpr uint16_t kKeyF3 = keyWord(scan::kF3);
constexpr uint16_t kKeyF4 = keyWord(scan::kF4);
constexpr uint16_t kKeyF5 = keyWord(scan::kF5);
constexpr uint16_t kKeyF6 = keyWord(scan::kF6);
constexpr uint16_t kKeyF7 = keyWord(scan::kF7);
constexpr uint16_t kKeyF8 = keyWord(scan::kF8);
constexpr uint16_t kKeyF9 = keyWord(scan::kF9);
// With Ctrl the navigation keys give key words of their own.
constexpr uint16_t kKeyCtrlHome = 0x7700;
constexpr uint16_t kKeyCtrlEnd = 0x7500;
constexpr uint16_t kKeyCtrlPgUp = 0x8400;
constexpr uint16_t kKeyCtrlPgDn = 0x7600;
constexpr uint16_t kKeyAltA = altLetterKey('A');
constexpr uint16_t kKeyAltE = altLetterKey('E');
constexpr uint16_t kKeyAltI = altLetterKey('I');
constexpr uint16_t kKeyAltJ = altLetterKey('J');
constexpr uint16_t kKeyAltS = altLetterKey('S');

}  // namespace qv
