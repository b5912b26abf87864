// The byte source the decoders read: a platform File read in blocks, or bytes already in
// memory (an archive member, a fuzz input, a test's picture), behind one interface, with the
// end-of-file and error flags the decoders look at. Reads never go past the end: a short
// read sets the end-of-file flag, as a C stream does, and fields read past it are 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dos/files.h"

namespace qv {

class ByteStream {
  public:
    static constexpr size_t kBufferBytes = 64 * 1024;

    bool open(const std::string& path);
    // Reads the bytes in place; they must outlive the stream's use of them.
    void openMemory(const uint8_t* bytes, size_t size);
    void close() {
        file_.close();
        memory_ = false;
    }
    bool isOpen() const { return memory_ || file_.isOpen(); }

    // Reads up to count bytes; returns how many were read.
    size_t read(void* bytes, size_t count);
    // One byte, or -1 at the end.
    int getByte() {
        if (pos_ < end_) return bytes_[pos_++];
        return refillAndGet();
    }
    // Fields of a record, one at a time, little-endian: past the end they read as 0 and the
    // end-of-file flag is set, so a cut header gives zeros, never bytes of something else.
    uint8_t u8() {
        const int b = getByte();
        return b < 0 ? 0 : static_cast<uint8_t>(b);
    }
    uint16_t u16() {
        const uint16_t low = u8();
        return static_cast<uint16_t>(low | (u8() << 8));
    }
    uint32_t u32() {
        const uint32_t low = u16();
        return low | (static_cast<uint32_t>(u16()) << 16);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }

    // Position from the start of the file; false when it cannot be reached.
    bool seekStart(int64_t offset);
    bool skip(int64_t count) { return seekStart(tell() + count); }
    int64_t tell() const { return fileOffset_ - static_cast<int64_t>(end_ - pos_); }
    int64_t length();

    bool eof() const { return eof_; }
    bool error() const { return error_; }

  private:
    int refillAndGet();
    bool refill();

    File file_;
    std::unique_ptr<uint8_t[]> buffer_;
    const uint8_t* bytes_ = nullptr;  // the buffer, or the bytes in memory
    bool memory_ = false;
    size_t pos_ = 0;
    size_t end_ = 0;
    int64_t fileOffset_ = 0;  // file position of bytes_[end_]
    bool eof_ = false;
    bool error_ = false;
};

}  // namespace qv
