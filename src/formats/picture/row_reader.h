// The common shape of the picture row decoders (GIF, BMP, PCX): each is started once, asked
// for one row at a time, finished, and keeps a 16-bit status word that is 0 while all is
// well. The status values are each decoder's own.
#pragma once

#include <cstdint>

namespace qv {

class RowReader {
  public:
    virtual ~RowReader() = default;
    // Decodes the next row of count pixels into destination; returns status().
    virtual uint16_t readRow(uint8_t* destination, int count) = 0;
    // Prepares the first row; returns status().
    virtual uint16_t start() = 0;
    // Called after the last row; returns status().
    virtual uint16_t finish() = 0;
    // Brings the status word up to date and returns it.
    virtual uint16_t status() = 0;
};

}  // namespace qv
