// The PCX header and the run-length row decoder. Rows come out one byte per pixel for
// pictures of fewer than 8 bits per plane (the planes combined, plane 0 in the low bits),
// and with the planes of a pixel side by side for 8 bits per plane.
#pragma once

#include <cstdint>

#include "formats/byte_stream.h"
#include "formats/picture/row_reader.h"

namespace qv {

// The fields of the 128-byte header the program uses.
struct PCXHEADER {
    static constexpr int kBytes = 128;

    uint8_t format = 10;
    uint8_t version = 5;
    uint8_t rleflag = 1;
    int8_t bitpx = 8;
    uint16_t x1 = 0;
    uint16_t y1 = 0;
    uint16_t x2 = 0;
    uint16_t y2 = 0;
    uint8_t palette16[48] = {};
    int8_t nplanes = 1;
    uint16_t bplin = 0;

    // The window's size, 0 or less when its far edge comes before its near one.
    int width() const { return int{x2} - int{x1} + 1; }
    int height() const { return int{y2} - int{y1} + 1; }
    int bits() const { return bitpx == 0 ? 1 : bitpx; }
    int planes() const { return nplanes == 0 ? 1 : nplanes; }
};

// The header from its 128 bytes, field by field.
PCXHEADER pcxHeaderFrom(const uint8_t* bytes);
// Reads the header from the start of the stream; false when the file is shorter.
bool readPcxHeader(ByteStream& in, PCXHEADER* header);

class PcxRowReader : public RowReader {
  public:
    enum Status : uint16_t { kOk = 0, kEndOfFile = 2, kReadError = 4 };

    // The stream belongs to the caller.
    PcxRowReader(ByteStream& in, const PCXHEADER& header);

    // Fills count pixels; the destination holds count x planes bytes for 8 bits per plane
    // and count bytes otherwise.
    uint16_t readRow(uint8_t* destination, int count) override;
    uint16_t start() override;
    uint16_t finish() override { return status(); }
    uint16_t status() override;

  private:
    // The next decoded byte, or -1 when the stream ends.
    int nextValue();
    void readRowOfBytes(uint8_t* destination, int count);
    void readRowOfFields(uint8_t* destination, int count);

    ByteStream& in_;
    uint16_t status_ = kOk;
    int bits_;
    int planes_;
    int bytesPerLine_;
    int code_ = 0;
    int16_t runLeft_ = 0;
    int runValue_ = 0;
    int mask_;
};

}  // namespace qv
