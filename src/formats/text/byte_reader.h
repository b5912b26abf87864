// A buffered reader of text bytes over the decoders' byte source (a file or bytes in
// memory): one refill per 64 KB, an inline fetch per
// byte and an end indication instead of a read past the input. For UTF-8 text it turns each
// character above ASCII into its code page 437 byte ('?' when 437 has none, the character
// then kept for beyond437()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "formats/byte_stream.h"
#include "machine/cp437.h"

namespace qv {

class ByteReader {
  public:
    static constexpr size_t kBufferBytes = 65536;

    explicit ByteReader(ByteStream& in) : in_(in), buffer_(new uint8_t[kBufferBytes]) {}

    // The next byte, or -1 at the end of the file (or when the file cannot be read).
    int next() {
        beyond437_ = 0;
        if (pos_ == end_ && !refill()) return -1;
        const uint8_t b = buffer_[pos_++];
        if (b < 0x80 || !utf8_) return b;
        return nextUtf8(b);
    }
    // The character the '?' next() last returned stands for, when code page 437 lacks it; 0
    // for a '?' of the file's own, a broken sequence and every other byte.
    char32_t beyond437() const { return beyond437_; }
    // Reads the bytes from here on as UTF-8.
    void readUtf8(bool on) { utf8_ = on; }
    // The source under the reader, for a look at it before the first byte is read.
    ByteStream& source() { return in_; }

    // Reading ends at this offset of the file (where the art ends before its SAUCE record);
    // the file must be at the position reading starts from.
    void endAt(int64_t fileOffset) {
        const int64_t at = in_.tell();
        left_ = at >= 0 && fileOffset > at ? fileOffset - at : 0;
    }

    // Steps back over the byte (or UTF-8 character) next() last returned, so that it is read
    // again.
    void unget() {
        if (pos_ == 0) return;
        --pos_;
        if (!utf8_) return;
        size_t back = pos_;
        for (int k = 0; k < 3 && back > 0 && (buffer_[back] & 0xC0) == 0x80; ++k) --back;
        if (back != pos_ && buffer_[back] >= 0xC0) pos_ = back;
    }

  private:
    // The rest of a character whose lead byte was read; a sequence that breaks off is '?'
    // and the byte that broke it is read again.
    int nextUtf8(uint8_t lead) {
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0) return '?';
        char32_t c = lead & (0x3F >> extra);
        for (int k = 0; k < extra; ++k) {
            if (pos_ == end_ && !refill()) return '?';
            const uint8_t b = buffer_[pos_];
            if ((b & 0xC0) != 0x80) return '?';
            ++pos_;
            c = c << 6 | (b & 0x3F);
        }
        // A byte order mark is no character of the text.
        if (c == 0xFEFF) return next();
        const uint8_t b = unicodeToCp437(c);
        if (b == '?' && c != '?') beyond437_ = c;
        return b;
    }

    bool refill() {
        const size_t want = left_ < int64_t(kBufferBytes) ? size_t(left_) : kBufferBytes;
        end_ = want == 0 ? 0 : in_.read(buffer_.get(), want);
        left_ -= int64_t(end_);
        pos_ = 0;
        return end_ != 0;
    }

    ByteStream& in_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    int64_t left_ = INT64_MAX;  // bytes of the file still to be read
    bool utf8_ = false;
    char32_t beyond437_ = 0;
};

}  // namespace qv
