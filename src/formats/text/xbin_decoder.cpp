/*
 * Reads XBin files into a CellPicture. The header gives the width, height, font height and flags.
 * An optional palette block and then an optional font block follow, each checked against the bytes
 * left before it is read. The rows come after them, stored either as raw character/attribute pairs
 * or as run-length rows expanded by decompressRow. The offset at moves forward through the blocks
 * in that order.
 */
#include "formats/text/xbin_decoder.h"

#include <cstring>

namespace qv {

namespace {

// 5 bytes of signature, then 2 for the width, 2 for the height, 1 for the font height and 1 for
// the flags.
constexpr size_t kHeaderBytes = 11;
// 16 colours of 3 bytes each.
constexpr size_t kPaletteBytes = 48;
// Bits of the flags byte at offset 10.
enum : uint8_t {
    kHasPalette = 1,
    kHasFont = 2,
    kCompressed = 4,
    kNonBlink = 8,
    kFont512 = 16,
};

// One compressed row into `row` (width cells); false when the data ends or a run goes past
// the row's end.
bool decompressRow(const uint8_t* data, size_t size, size_t& at, uint8_t* row, uint32_t width) {
    uint32_t filled = 0;
    while (filled < width) {
        if (at >= size) return false;
        const uint8_t control = data[at++];
        // The low six bits hold the count minus one, so a run covers 1 to 64 cells.
        const uint32_t count = uint32_t(control & 63) + 1;
        if (filled + count > width) return false;
        // The top two bits pick the kind of run.
        const int kind = control >> 6;
        // The bytes each kind reads: pairs, one character then attributes, one attribute
        // then characters, one pair.
        const uint64_t need = kind == 0 ? uint64_t{count} * 2 : kind == 3 ? 2 : uint64_t{count} + 1;
        // Compared with the bytes left rather than adding to at, so the check cannot overflow.
        if (need > size - at) return false;
        uint8_t* cell = row + size_t{filled} * 2;
        const uint8_t* in = data + at;
        for (uint32_t i = 0; i < count; ++i, cell += 2) {
            switch (kind) {
                case 0:
                    cell[0] = in[i * 2];
                    cell[1] = in[i * 2 + 1];
                    break;
                case 1:
                    cell[0] = in[0];
                    cell[1] = in[1 + i];
                    break;
                case 2:
                    cell[0] = in[1 + i];
                    cell[1] = in[0];
                    break;
                default:
                    cell[0] = in[0];
                    cell[1] = in[1];
                    break;
            }
        }
        at += size_t(need);
        filled += count;
    }
    return true;
}

}  // namespace

bool isXBin(const uint8_t* data, size_t size) {
    return size >= 5 && std::memcmp(data, "XBIN\x1A", 5) == 0;
}

bool decodeXBin(const uint8_t* data, size_t size, CellPicture* out, std::string* error,
                uint32_t maxRows) {
    if (size < kHeaderBytes || !isXBin(data, size)) {
        *error = "no XBin header";
        return false;
    }
    // The width and height are little-endian 16-bit values.
    const uint32_t width = uint32_t(data[5] | data[6] << 8);
    const uint32_t height = uint32_t(data[7] | data[8] << 8);
    const uint8_t flags = data[10];
    int fontHeight = data[9];
    size_t at = kHeaderBytes;
    CellPicture pic;
    pic.width = static_cast<uint16_t>(width);
    pic.iceColors = (flags & kNonBlink) != 0;
    if (flags & kHasPalette) {
        if (size - at < kPaletteBytes) {
            *error = "the palette is cut short";
            return false;
        }
        std::memcpy(pic.palette, data + at, kPaletteBytes);
        // Palette entries are 6-bit levels, so the top two bits of each byte are cleared.
        for (uint8_t& v : pic.palette) v &= 63;
        pic.hasPalette = true;
        at += kPaletteBytes;
    }
    if (flags & kHasFont) {
        if (fontHeight < 1 || fontHeight > 32) {
            *error = "a font of " + std::to_string(fontHeight) + " lines (1 to 32 may be)";
            return false;
        }
        // The font block is height times the character count: 16 rows with the 512 flag is 8192
        // bytes.
        pic.fontChars = (flags & kFont512) ? 512 : 256;
        const size_t fontBytes = size_t(fontHeight) * size_t(pic.fontChars);
        if (size - at < fontBytes) {
            *error = "the font is cut short";
            return false;
        }
        pic.fontHeight = fontHeight;
        pic.font.assign(data + at, data + at + fontBytes);
        at += fontBytes;
    }
    // The header's height, capped at maxRows.
    const uint32_t wanted = height < maxRows ? height : maxRows;
    const size_t rowBytes = size_t{width} * 2;
    // With no width or no rows the picture keeps its palette and font but has no cells; this also
    // keeps rowBytes nonzero for the division below.
    if (width == 0 || wanted == 0) {
        *out = std::move(pic);
        return true;
    }
    if (flags & kCompressed) {
        // Rows are decoded one at a time, so the memory follows the data, not the header;
        // a run of 64 cells takes 3 bytes, so the cells are bounded as well as the data.
        std::vector<uint8_t> row(rowBytes);
        for (uint32_t r = 0; r < wanted; ++r) {
            // A bad row ends the picture but keeps the rows before it, and the decode still
            // succeeds.
            if (!decompressRow(data, size, at, row.data(), width)) break;
            // Checked before each append, so the cells never pass kMaxCanvasBytes.
            if (pic.cells.size() + rowBytes > kMaxCanvasBytes) {
                *error = "its cells pass the " + std::to_string(kMaxCanvasBytes >> 20) +
                         " MB a cell picture may have";
                return false;
            }
            pic.cells.insert(pic.cells.end(), row.begin(), row.end());
            ++pic.rows;
        }
    } else {
        // Only whole rows are kept: at width 80, 500 bytes left give 3 rows (480 bytes) and the
        // last 20 bytes are dropped.
        const uint64_t whole = uint64_t(size - at) / rowBytes;
        pic.rows = static_cast<uint32_t>(whole < wanted ? whole : wanted);
        pic.cells.assign(data + at, data + at + size_t{pic.rows} * rowBytes);
    }
    *out = std::move(pic);
    return true;
}

}  // namespace qv
