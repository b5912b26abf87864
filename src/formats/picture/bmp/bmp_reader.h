// The row decoder of bitmap files: uncompressed rows of 1, 4, 8, 16, 24 and 32 bits, bit
// fields, and the RLE8 and RLE4 run-length codes, one row per readRow, in file order
// (bottom row first unless the picture is stored top-down). Pixels a run-length picture
// skips or never reaches are index 0.
//
// Output per pixel: one byte for 1, 4 and 8 bits; the file's two bytes for 16 bits; red,
// green, blue for 24 and 32 bits and bit fields (the alpha or unused byte is dropped).
#pragma once

#include <cstdint>
#include <vector>

#include "formats/byte_stream.h"
#include "formats/picture/bmp/bmp_records.h"
#include "formats/picture/row_reader.h"

namespace qv {

class BmpRowReader : public RowReader {
  public:
    enum Status : uint16_t {
        kOk = 0,
        kEndOfBitmap = 1,
        kReadError = 4,
        kEndOfFile = 16,
        kBadCompression = 64,
    };

    // The stream stands at the pixel data and belongs to the caller.
    BmpRowReader(ByteStream& in, uint16_t compression, uint16_t bitCount)
        : in_(in), compression_(compression), bitCount_(bitCount) {}

    // Bit-field pixels (16, 24 or 32 bits) come out as red, green, blue, each channel taken
    // through its mask and scaled to 8 bits.
    void useMasks(const uint32_t masks[3]);

    uint16_t readRow(uint8_t* destination, int count) override;
    uint16_t start() override { return status(); }
    uint16_t finish() override { return status(); }
    uint16_t status() override;

  private:
    void readUncompressed(uint8_t* destination, int count);
    void readRle(uint8_t* destination, int count, bool fourBits);
    void readMasked(uint8_t* destination, int count);

    ByteStream& in_;
    uint16_t status_ = kOk;
    uint16_t compression_;
    uint16_t bitCount_;
    std::vector<uint8_t> raw_;  // one stored row, padding included
    // Run-length position: after an end of bitmap every row is blank; a delta leaves
    // blankRows_ blank rows and resumes the row after them at column resumeX_.
    bool ended_ = false;
    int blankRows_ = 0;
    bool resume_ = false;
    int resumeX_ = 0;
    struct Channel {
        uint32_t mask = 0;
        int shift = 0;
        uint32_t max = 0;
    };
    Channel channels_[3];
};

// Bytes of one stored uncompressed row: bits x width rounded up to whole 32-bit words.
uint32_t bmpStoredRowBytes(int bitCount, int width);

}  // namespace qv
