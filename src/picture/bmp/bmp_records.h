// The headers of a bitmap file, laid out byte for byte as in the file (little-endian, no
// gaps). The file header is followed by either the 12-byte core header or the info header,
// told apart by the size in their first four bytes.
#pragma once

#include <cstdint>

namespace qv {

#pragma pack(push, 1)

struct xBITMAPFILEHEADER {
    uint16_t bfType = 0x4D42;  // "BM"
    uint32_t bfSize = 0;
    uint16_t bfReserved1 = 0;
    uint16_t bfReserved2 = 0;
    uint32_t bfOffBits = 0;
};

struct xBITMAPCOREHEADER {
    uint32_t bcSize = 12;
    uint16_t bcWidth = 0;
    uint16_t bcHeight = 0;
    uint16_t bcPlanes = 1;
    uint16_t bcBitCount = 0;
};

struct xBITMAPINFOHEADER {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

#pragma pack(pop)

static_assert(sizeof(xBITMAPFILEHEADER) == 14 && sizeof(xBITMAPCOREHEADER) == 12);
static_assert(sizeof(xBITMAPINFOHEADER) == 40);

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
