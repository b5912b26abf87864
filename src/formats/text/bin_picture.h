// A BIN dump read whole into cells, its width and flags from the SAUCE record at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/sauce/sauce_record.h"
#include "formats/text/cell_picture.h"
#include "formats/view_result.h"

namespace qv {

// The cells a dump is shown in: 9 pixels for a screen of 80x25 and 8 for larger ones (they
// pan by pixels), unless the record asks for 8, or for 9 where nothing pans sideways.
bool binEightPixelCells(int width, uint32_t rows, int letterSpacing);

// Reads the art's bytes (the record left out) of a dump whose record is sauce, its first
// maxRows rows at most (none when it holds no whole row), at the record's width, else at
// forcedWidth when not 0, else at a width guessed from the cells (the picture says so):
// kViewOutOfMemory when the rows to read are more than the 64 MB read at once, else kViewOk,
// with no reason in words: the code says it.
Result decodeBinAtWidth(const uint8_t* art, size_t size, const SauceRecord& sauce,
                        uint16_t forcedWidth, CellPicture* out, uint32_t maxRows = UINT32_MAX);
// The same with the width guessed, as the format table reads a dump.
Result decodeBin(const uint8_t* art, size_t size, const SauceRecord& sauce, CellPicture* out,
                 uint32_t maxRows = UINT32_MAX);

}  // namespace qv
