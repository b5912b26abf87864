// A buffered reader of raw bytes over a qv::File: one refill per 64 KB, an inline fetch per
// byte and an end indication instead of a read past the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/files.h"

namespace qv {

class ByteReader {
  public:
    static constexpr size_t kBufferBytes = 65536;

    explicit ByteReader(File& file) : file_(file), buffer_(new uint8_t[kBufferBytes]) {}

    // The next byte, or -1 at the end of the file (or when the file cannot be read).
    int next() {
        if (pos_ == end_ && !refill()) return -1;
        return buffer_[pos_++];
    }
    // The file under the reader, for a look at it before the first byte is read.
    File& file() { return file_; }

    // Reading ends at this offset of the file (where the art ends before its SAUCE record);
    // the file must be at the position reading starts from.
    void endAt(int64_t fileOffset) {
        const int64_t at = file_.tell();
        left_ = at >= 0 && fileOffset > at ? fileOffset - at : 0;
    }

    // Steps back over the byte next() last returned, so that it is read again.
    void unget() {
        if (pos_ > 0) --pos_;
    }

  private:
    bool refill() {
        const size_t want = left_ < int64_t(kBufferBytes) ? size_t(left_) : kBufferBytes;
        end_ = want == 0 ? 0 : file_.read(buffer_.get(), want);
        left_ -= int64_t(end_);
        pos_ = 0;
        return end_ != 0;
    }

    File& file_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    int64_t left_ = INT64_MAX;  // bytes of the file still to be read
};

}  // namespace qv
