/*
 * Fills, checks and edits the raw settings block in place. Defaults set the magic bytes and
 * initial bit fields, and acceptLoaded clears byte 2 and checks the magic. The helpers write bit
 * fields and fixed-width NUL-padded strings.
 */
#include "screen/settings.h"

#include <algorithm>
#include <cstring>

namespace qv {

void Settings::setDefaults() {
    b_.fill(0);
    b_[0] = 'Q';
    b_[1] = 'N';
    b_[3] = 0xB2;
    b_[4] = 0x01;
    b_[5] = 0x40;
    setIncludeMask(0, "*.*");
    setPkzipPath("pkzip.exe");
    setPkunzipPath("pkunzip.exe");
}

bool Settings::acceptLoaded() {
    b_[2] = 0;
    return b_[0] == 'Q' && b_[1] == 'N';
}

void Settings::setFontIndex(int v) {
    // The font index is bits 5-8 of the little-endian word of bytes 4 and 5, so its top bit is bit
    // 0 of byte 5.
    unsigned word = b_[4] | (b_[5] << 8);
    word = (word & ~(15u << 5)) | ((static_cast<unsigned>(v) & 15u) << 5);
    b_[4] = static_cast<uint8_t>(word);
    b_[5] = static_cast<uint8_t>(word >> 8);
}

void Settings::setBits(size_t byte, int shift, int width, int value) {
    unsigned mask = ((1u << width) - 1u) << shift;
    b_[byte] =
        static_cast<uint8_t>((b_[byte] & ~mask) | ((static_cast<unsigned>(value) << shift) & mask));
}

std::string Settings::cString(size_t offset, size_t width) const {
    const char* s = reinterpret_cast<const char*>(b_.data() + offset);
    return std::string(s, strnlen(s, width));
}

void Settings::putCString(size_t offset, size_t width, const std::string& s) {
    // One byte stays for the NUL, so a 10-byte slot holds 9 characters, and the whole field is
    // zeroed first.
    size_t n = std::min(s.size(), width - 1);
    std::memset(b_.data() + offset, 0, width);
    std::memcpy(b_.data() + offset, s.data(), n);
}

}  // namespace qv
