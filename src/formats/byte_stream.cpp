#include "formats/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace qv {

bool ByteStream::open(const std::string& path) {
    pos_ = end_ = 0;
    fileOffset_ = 0;
    eof_ = error_ = false;
    memory_ = false;
    if (!file_.open(path, File::Mode::Read)) return false;
    // Not cleared: only bytes read from the file are ever looked at, and a small file then
    // touches only the pages it fills.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<uint8_t[]>(kBufferBytes);
    bytes_ = buffer_.get();
    return true;
}

void ByteStream::openMemory(const uint8_t* bytes, size_t size) {
    file_.close();
    memory_ = true;
    bytes_ = bytes;
    pos_ = 0;
    end_ = size;
    fileOffset_ = static_cast<int64_t>(size);  // the whole input is the one buffer
    eof_ = error_ = false;
}

bool ByteStream::refill() {
    if (memory_) {
        eof_ = true;
        return false;
    }
    pos_ = end_ = 0;
    if (!file_.isOpen()) {
        error_ = true;
        return false;
    }
    end_ = file_.read(buffer_.get(), kBufferBytes);
    fileOffset_ += static_cast<int64_t>(end_);
    if (end_ == 0) eof_ = true;
    return end_ != 0;
}

int ByteStream::refillAndGet() {
    if (!refill()) return -1;
    return bytes_[pos_++];
}

size_t ByteStream::read(void* bytes, size_t count) {
    auto* out = static_cast<uint8_t*>(bytes);
    size_t done = 0;
    while (done < count) {
        if (pos_ == end_) {
            // Large reads bypass the buffer.
            if (count - done >= kBufferBytes && file_.isOpen()) {
                pos_ = end_ = 0;  // the buffer no longer holds the bytes before fileOffset_
                const size_t got = file_.read(out + done, count - done);
                fileOffset_ += static_cast<int64_t>(got);
                done += got;
                if (done < count) eof_ = true;
                break;
            }
            if (!refill()) break;
        }
        const size_t n = std::min(count - done, end_ - pos_);
        std::memcpy(out + done, bytes_ + pos_, n);
        pos_ += n;
        done += n;
    }
    return done;
}

bool ByteStream::seekStart(int64_t offset) {
    if (offset < 0 || !isOpen()) return false;
    eof_ = false;
    if (memory_) {
        if (offset > fileOffset_) return false;
        pos_ = static_cast<size_t>(offset);
        return true;
    }
    // Inside the buffer: move without touching the file.
    const int64_t bufferStart = fileOffset_ - static_cast<int64_t>(end_);
    if (offset >= bufferStart && offset <= fileOffset_) {
        pos_ = static_cast<size_t>(offset - bufferStart);
        return true;
    }
    pos_ = end_ = 0;
    if (!file_.seekStart(offset)) {
        fileOffset_ = file_.tell();
        return false;
    }
    fileOffset_ = offset;
    return true;
}

int64_t ByteStream::length() {
    if (memory_) return fileOffset_;
    return file_.isOpen() ? file_.length() : -1;
}

}  // namespace qv
