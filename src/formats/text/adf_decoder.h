// Artworx ADF: a version byte, 64 VGA DAC colours, an 8x16 font of 256 glyphs, then the
// cells of 80 columns to the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/text/cell_picture.h"

namespace qv {

// Decodes an ADF file's bytes (without its SAUCE record), at most maxRows rows; a cut last
// row is left out. False, with the reason in *error, when the palette or font is cut short.
bool decodeAdf(const uint8_t* data, size_t size, CellPicture* out, std::string* error,
               uint32_t maxRows = UINT32_MAX);

}  // namespace qv
