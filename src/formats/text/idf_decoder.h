// iCE Draw IDF: a 12-byte header with the picture's window, run-length coded cells, then an
// 8x16 font and a palette at the end. Always iCE colours and 8-pixel cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/text/cell_picture.h"

namespace qv {

// Decodes an IDF file's bytes (without its SAUCE record), at most maxRows rows; a cut last
// row keeps the cells it has. False, with the reason in *error, when the header, font or
// palette cannot be read.
bool decodeIdf(const uint8_t* data, size_t size, CellPicture* out, std::string* error,
               uint32_t maxRows = UINT32_MAX);

}  // namespace qv
