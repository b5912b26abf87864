/*
 * Builds a CellPicture from an ADF file's bytes. The 16 attribute colours are picked out of the 64
 * DAC entries, the 8x16 font is copied whole, and the cells are taken in whole rows of 80.
 */
#include "formats/text/adf_decoder.h"

#include <utility>

namespace qv {

namespace {

constexpr size_t kDacBytes = 64 * 3;
constexpr size_t kFontBytes = 256 * 16;
constexpr size_t kCellsAt = 1 + kDacBytes + kFontBytes;
constexpr uint32_t kColumns = 80;
// The DAC entries the 16 attribute colours of the EGA palette use.
constexpr uint8_t kAttributeDac[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

bool decodeAdf(const uint8_t* data, size_t size, CellPicture* out, std::string* error,
               uint32_t maxRows) {
    if (size < kCellsAt) {
        *error = "the palette or font is cut short";
        return false;
    }
    CellPicture pic;
    pic.width = kColumns;
    pic.iceColors = true;  // the editor shows 16 background colours
    pic.hasPalette = true;
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            pic.palette[i * 3 + c] = data[1 + kAttributeDac[i] * 3 + c] & 63;
    pic.fontHeight = 16;
    pic.font.assign(data + 1 + kDacBytes, data + kCellsAt);
    // Cells take two bytes each, so a row is 160 bytes: 330 bytes after the font give 2 rows, and
    // the last 10 are dropped.
    const uint64_t whole = uint64_t(size - kCellsAt) / (kColumns * 2);
    pic.rows = static_cast<uint32_t>(whole < maxRows ? whole : maxRows);
    pic.cells.assign(data + kCellsAt, data + kCellsAt + size_t{pic.rows} * kColumns * 2);
    *out = std::move(pic);
    return true;
}

}  // namespace qv
