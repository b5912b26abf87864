// XBin: a text picture with its size, and optionally its palette, font and a run-length
// compression of its rows, in an 11-byte header and the blocks after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/text/cell_picture.h"

namespace qv {

// True when the bytes start with the XBin signature.
bool isXBin(const uint8_t* data, size_t size);

// Decodes an XBin file's bytes (without its SAUCE record), at most maxRows rows. A file cut
// short keeps the whole rows it has; a compressed row that does not add up to the width ends
// the picture before it. False, with the reason in *error, when the header or its palette
// and font cannot be read.
bool decodeXBin(const uint8_t* data, size_t size, CellPicture* out, std::string* error,
                uint32_t maxRows = UINT32_MAX);

}  // namespace qv
