#include "formats/text/idf_decoder.h"

#include <algorithm>
#include <vector>

#include "formats/little_endian.h"

namespace qv {

namespace {

constexpr size_t kHeaderBytes = 12;
constexpr size_t kFontBytes = 256 * 16;
constexpr size_t kPaletteBytes = 48;
// Cells decoded at most: a bound on memory far above any real picture (64 MB of cells).
constexpr uint64_t kMaxCells = uint64_t{32} << 20;

}  // namespace

bool decodeIdf(const uint8_t* data, size_t size, CellPicture* out, std::string* error,
               uint32_t maxRows) {
    if (size < kHeaderBytes + kFontBytes + kPaletteBytes) {
        *error = "the header, font or palette is cut short";
        return false;
    }
    if (data[0] != 4) {
        *error = "no IDF header";
        return false;
    }
    const int x1 = le16(data + 4), x2 = le16(data + 8);
    if (x2 < x1) {
        *error = "a window of no width";
        return false;
    }
    const uint32_t width = std::min<uint32_t>(uint32_t(x2 - x1 + 1), 65535);
    const size_t end = size - kFontBytes - kPaletteBytes;
    CellPicture pic;
    pic.width = static_cast<uint16_t>(width);
    pic.iceColors = true;
    pic.fontHeight = 16;
    pic.font.assign(data + end, data + end + kFontBytes);
    pic.hasPalette = true;
    for (size_t i = 0; i < kPaletteBytes; ++i) pic.palette[i] = data[end + kFontBytes + i] & 63;
    const uint64_t cellLimit = std::min<uint64_t>(uint64_t{maxRows} * width, kMaxCells);
    std::vector<uint8_t>& cells = pic.cells;
    auto put = [&cells](uint16_t cell) {
        cells.push_back(static_cast<uint8_t>(cell));
        cells.push_back(static_cast<uint8_t>(cell >> 8));
    };
    size_t at = kHeaderBytes;
    while (at + 2 <= end && cells.size() / 2 < cellLimit) {
        const uint16_t cell = le16(data + at);
        at += 2;
        if (cell != 1) {
            put(cell);
            continue;
        }
        // A run: a count, then the cell to repeat. Only the count's low byte is used, as the
        // renderers of these files do; a run cut by the end of the data is left out.
        if (at + 4 > end) break;
        const uint32_t count = data[at];
        const uint16_t repeated = le16(data + at + 2);
        at += 4;
        for (uint32_t i = 0; i < count && cells.size() / 2 < cellLimit; ++i) put(repeated);
    }
    const uint64_t total = cells.size() / 2;
    pic.rows = static_cast<uint32_t>((total + width - 1) / width);
    cells.resize(size_t{pic.rows} * width * 2, 0);  // a cut last row keeps what it has
    *out = std::move(pic);
    return true;
}

}  // namespace qv
