// The LZW decoder of one GIF image: variable-width codes from the image's data sub-blocks
// become rows of 8-bit palette indices, one row per readRow. Strings are unwound onto an
// output stack and popped into the row; what does not fit waits for the next row.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "formats/byte_stream.h"
#include "formats/picture/row_reader.h"

namespace qv {

// Reads codes of the current width, least significant bit first, from data sub-blocks.
class GifCodeReader {
  public:
    GifCodeReader(ByteStream& in, int codeSize) : in_(in), codeSize_(codeSize) {}
    virtual ~GifCodeReader() = default;

    // The next data byte, or -1 when the data ends (a zero-length block or the file's end).
    // After a terminator the next call reads the following byte as a new block length.
    int nextByte() {
        if (blockPos_ < blockLen_) return block_[blockPos_++];
        return nextBlockByte();
    }
    // The next code, or -1 when the data ends inside it.
    int readCode();
    int lastCode() const { return lastCode_; }
    // Moves the stream past the image's data: the sub-blocks not yet read and the
    // terminator, unless the data already ended.
    void skipRemainingData();
    void setCodeSize(int bits) { codeSize_ = bits; }
    int codeSize() const { return codeSize_; }

  protected:
    ByteStream& in_;

  private:
    int nextBlockByte();

    uint8_t block_[255] = {};
    uint16_t blockLen_ = 0;
    uint16_t blockPos_ = 0;
    bool dataEnded_ = false;  // the terminator (or the file's end) was read
    int codeSize_;
    uint8_t currentByte_ = 0;  // the byte fetched last
    // The bits fetched but not yet taken, lowest first; a byte is fetched only when a code
    // needs its first bit.
    uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
    int lastCode_ = 0;
};

class GifDecoder : public RowReader, public GifCodeReader {
  public:
    enum Status : uint16_t {
        kOk = 0,
        kEndOfFile = 2,
        kReadError = 4,
        kNoMemory = 8,
        kBadCode = 16,
        kOverflow = 32,  // the output stack was full
    };
    static constexpr int kTableSize = 4096;
    static constexpr int kLargestCodeSize = 12;

    // The stream stands just after the LZW minimum code size byte. A minimum code size
    // outside 1-11 gives a decoder that decodes nothing and reports kBadCode.
    GifDecoder(ByteStream& in, int minCodeSize, int lineWidth);

    uint16_t readRow(uint8_t* destination, int count) override;
    uint16_t start() override;
    uint16_t finish() override { return status(); }
    uint16_t status() override;

  private:
    void resetTables();
    void restart();
    // One bit wider once the next free entry needs it (up to 12 bits).
    void widenWhenFull();
    void push(uint8_t byte);
    // Pushes the string of code, last byte first, as push() byte by byte would; returns its
    // first byte.
    int pushString(int code);
    void popInto(int& i) {
        const int n = std::max(0, std::min(stackCount_, lineWidth_ - i));
        const uint8_t* top = stack_.get() + stackCount_;
        uint8_t* out = row_.get() + i;
        for (int k = 0; k < n; ++k) out[k] = top[-1 - k];
        i += n;
        stackCount_ -= n;
    }

    uint16_t status_ = kOk;
    bool usable_ = false;
    int clearValue_;
    int lineWidth_;
    int initialCodeSize_;
    int currentCodeSize_ = 0;
    int nextFree_ = 0;
    int codeLimit_ = 0;
    int firstChar_ = 0;
    int oldCode_ = 0;
    int clearCode_ = 0;
    int endCode_ = 0;
    int stackCount_ = 0;
    std::unique_ptr<uint16_t[]> prefix_;
    std::unique_ptr<uint8_t[]> suffix_;
    std::unique_ptr<uint8_t[]> stack_;
    std::unique_ptr<uint8_t[]> row_;
};

}  // namespace qv
