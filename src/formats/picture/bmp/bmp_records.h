// The sizes and codes of a bitmap file's headers. The 14-byte file header is followed by
// either the 12-byte core header or an info header, told apart by the size in their first
// four bytes; the decoder reads their fields one at a time.
#pragma once

#include <cstdint>

#include "formats/little_endian.h"

namespace qv {

constexpr uint32_t kBmpFileHeaderSize = 14;
constexpr uint32_t kBmpCoreHeaderSize = 12;
constexpr uint32_t kBmpInfoHeaderSize = 40;
// The later info headers extend the 40-byte one; their first 40 bytes are read.
constexpr uint32_t kBmpV4HeaderSize = 108;
constexpr uint32_t kBmpV5HeaderSize = 124;

// biCompression values.
constexpr uint16_t kBmpRgb = 0;
constexpr uint16_t kBmpRle8 = 1;
constexpr uint16_t kBmpRle4 = 2;
constexpr uint16_t kBmpBitFields = 3;
constexpr uint16_t kBmpAlphaBitFields = 6;

}  // namespace qv
