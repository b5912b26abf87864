// TundraDraw TND: a header, then a stream of characters with codes that move the cursor and
// set 24-bit foreground and background colours, wrapping at the picture's width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/text/cell_picture.h"

namespace qv {

// The nearest of the 16 standard text colours to an RGB colour (0xRRGGBB).
uint8_t nearestTextColor(uint32_t rgb);

// The attribute of the nearest text colours to a foreground and background (0xRRGGBB).
uint8_t nearestAttribute(uint32_t foreground, uint32_t background);

// Decodes a TND file's bytes (without its SAUCE record) onto a canvas `width` columns wide
// (1-65535), at most maxRows rows. Every cell written keeps its 24-bit foreground and
// background as colours of its own, and its attribute holds the nearest text colours. A code
// cut by the end of the data ends the picture. False, with the reason in *error, when the
// header is not TundraDraw's.
bool decodeTnd(const uint8_t* data, size_t size, int width, CellPicture* out, std::string* error,
               uint32_t maxRows = UINT32_MAX);

// The same as the format table runs it, the width from the record (else 80).
Result decodeTndCells(const uint8_t* art, size_t size, const SauceRecord& sauce, CellPicture* out,
                      uint32_t maxRows);

}  // namespace qv
