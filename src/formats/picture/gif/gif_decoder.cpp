#include "formats/picture/gif/gif_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "formats/picture/gif/gif_records.h"

namespace qv {

int GifCodeReader::nextBlockByte() {
    const int length = in_.getByte();
    if (length < 1) {
        dataEnded_ = true;
        return -1;
    }
    dataEnded_ = false;
    blockLen_ = static_cast<uint16_t>(length);
    if (in_.read(block_, static_cast<size_t>(length)) != static_cast<size_t>(length)) return -1;
    blockPos_ = 1;
    return block_[0];
}

void GifCodeReader::skipRemainingData() {
    if (!dataEnded_) skipSubBlocks(in_);
    dataEnded_ = true;
}

int GifCodeReader::readCode() {
    // The same bits as taking one bit at a time, a byte fetched only when its first bit is
    // needed, but gathered a byte at a time.
    while (bitCount_ < codeSize_) {
        const int byte = nextByte();
        if (byte < 0) {
            // The bit position moves to the first bit of a byte that never came: the next
            // code starts with the upper seven bits of the byte fetched last.
            bitBuffer_ = currentByte_ >> 1;
            bitCount_ = 7;
            return -1;
        }
        currentByte_ = static_cast<uint8_t>(byte);
        bitBuffer_ |= static_cast<uint32_t>(byte) << bitCount_;
        bitCount_ += 8;
    }
    const int code = static_cast<int>(bitBuffer_ & ((1u << codeSize_) - 1));
    bitBuffer_ >>= codeSize_;
    bitCount_ -= codeSize_;
    lastCode_ = code;
    return code;
}

GifDecoder::GifDecoder(ByteStream& in, int minCodeSize, int lineWidth)
    : GifCodeReader(in, std::min(minCodeSize + 1, kLargestCodeSize)),
      clearValue_(1 << std::clamp(minCodeSize, 0, 11)),
      lineWidth_(std::max(lineWidth, 0)),
      initialCodeSize_(std::min(minCodeSize + 1, kLargestCodeSize)) {
    prefix_.reset(new (std::nothrow) uint16_t[kTableSize]());
    suffix_.reset(new (std::nothrow) uint8_t[kTableSize]());
    stack_.reset(new (std::nothrow) uint8_t[kTableSize]());
    row_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(lineWidth_) + 1]());
    if (!prefix_ || !suffix_ || !stack_ || !row_) {
        status_ = kNoMemory;
        return;
    }
    // Code sizes up to 11 leave room in the 4096-entry table for the clear and end codes
    // and at least one entry; 12 bits is the widest code.
    if (minCodeSize < 1 || minCodeSize > 11) {
        status_ = kBadCode;
        return;
    }
    usable_ = true;
    resetTables();
}

void GifDecoder::resetTables() {
    currentCodeSize_ = initialCodeSize_;
    setCodeSize(currentCodeSize_);
    clearCode_ = clearValue_;
    endCode_ = clearCode_ + 1;
    nextFree_ = clearCode_ + 2;
    codeLimit_ = 1 << currentCodeSize_;
    for (int code = 0; code < nextFree_; ++code) {
        suffix_[code] = static_cast<uint8_t>(code);
        prefix_[code] = 0;
    }
}

void GifDecoder::restart() {
    resetTables();
    int code;
    do {
        code = readCode();
    } while (code == clearCode_);
    // Data that ends here ends the image as an end code would.
    if (code < 0) code = endCode_;
    oldCode_ = firstChar_ = code;
    // The first code adds no entry, but counts towards the width as if it did: with a
    // minimum code size of 1 the 2-bit codes are already used up (clear 2, end 3, next 4)
    // and the second code is 3 bits wide.
    widenWhenFull();
}

void GifDecoder::widenWhenFull() {
    if (nextFree_ >= codeLimit_ && currentCodeSize_ < kLargestCodeSize) {
        ++currentCodeSize_;
        setCodeSize(currentCodeSize_);
        codeLimit_ *= 2;
    }
}

void GifDecoder::push(uint8_t byte) {
    if (stackCount_ >= kTableSize) {
        status_ = kOverflow;
        return;
    }
    stack_[stackCount_++] = byte;
    status_ = kOk;
}

int GifDecoder::pushString(int code) {
    uint8_t* stack = stack_.get();
    int count = stackCount_;
    // Every string is shorter than the table; a longer chain can only come from a corrupt
    // table and is cut there. Bytes past a full stack are dropped.
    for (int guard = 0; code > endCode_ && guard < kTableSize; ++guard) {
        if (count < kTableSize) stack[count++] = suffix_[code];
        code = prefix_[code];
    }
    // As with push(): the status is that of the last byte, and the stack never shrinks
    // here, so only the last byte tells whether any was dropped.
    const bool lastFits = count < kTableSize;
    if (lastFits) stack[count++] = static_cast<uint8_t>(code);
    stackCount_ = count;
    status_ = lastFits ? kOk : kOverflow;
    return code;
}

uint16_t GifDecoder::start() {
    if (!usable_) return status();
    restart();
    if (oldCode_ != endCode_) push(static_cast<uint8_t>(oldCode_));
    return status();
}

uint16_t GifDecoder::readRow(uint8_t* destination, int count) {
    int i = 0;
    if (usable_) {
        popInto(i);
        while (i < lineWidth_) {
            int code = readCode();
            if (code < 0) break;
            if (code == clearCode_) {
                restart();
                if (oldCode_ == endCode_) break;
                row_[i++] = static_cast<uint8_t>(oldCode_);
                if (i >= lineWidth_) break;
                continue;
            }
            if (code == endCode_) break;
            const int incoming = code;
            if (code == nextFree_) {
                push(static_cast<uint8_t>(firstChar_));
                code = oldCode_;
            } else if (code > nextFree_) {
                status_ = kBadCode;
                break;
            }
            code = pushString(code);
            // A full table takes no more entries: 12-bit codes go on referring to it until
            // the encoder sends a clear code, whenever it chooses to.
            if (nextFree_ < kTableSize) {
                suffix_[nextFree_] = static_cast<uint8_t>(code);
                prefix_[nextFree_] = static_cast<uint16_t>(oldCode_);
                ++nextFree_;
                widenWhenFull();
            }
            firstChar_ = code;
            oldCode_ = incoming;
            popInto(i);
        }
    }
    std::memcpy(destination, row_.get(), static_cast<size_t>(std::clamp(count, 0, lineWidth_)));
    return status();
}

uint16_t GifDecoder::status() {
    if (status_ != kOk) return status_;
    if (in_.error()) {
        status_ = kReadError;
    } else if (in_.eof()) {
        status_ = kEndOfFile;
    }
    return status_;
}

}  // namespace qv
