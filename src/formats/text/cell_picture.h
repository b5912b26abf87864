// A text picture read whole into cells: a BIN dump, or a picture of fixed size that may bring
// its own colours and font (XBin, Artworx, iCE Draw, TundraDraw). What the cell viewer loads
// into text memory and the export draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/sauce/sauce_record.h"
#include "formats/text/cell_colors.h"
#include "formats/view_result.h"

namespace qv {

struct CellPicture {
    uint16_t width = 80;          // columns
    uint32_t rows = 0;            // rows read
    bool widthGuessed = false;    // a BIN dump's width, guessed: no record gives one
    std::vector<uint8_t> cells;   // character and attribute bytes, row after row
    bool iceColors = false;       // attribute bit 7 is a bright background, not blink
    bool eightPixelCells = true;  // 8-pixel cells; false for the text mode's 9-pixel ones
    bool hasPalette = false;
    uint8_t palette[48] = {};   // 16 colours in attribute order, 6-bit red, green, blue
    int fontHeight = 0;         // 1-32 scan lines a glyph; 0 for no font of its own
    int fontChars = 256;        // 256, or 512 when foreground bit 3 picks the second half
    std::vector<uint8_t> font;  // fontChars glyphs of fontHeight bytes, 8 pixels wide
    // 24-bit colours of the cells' own (TundraDraw), width cells a line; the attributes
    // hold the nearest text colours for looks without them. Empty for the other formats.
    CellColors colors{80};
};

// The largest art read at once, and the most cells (two bytes each) a picture holds: far
// above any real picture, and a bound on memory.
constexpr size_t kMaxCanvasBytes = size_t{64} << 20;
// The largest cell file read: the art and room for a SAUCE record with its comments.
constexpr size_t kMaxCellFileBytes = kMaxCanvasBytes + 64 * 1024;

// A fixed canvas's decoder run as the format table runs it: art past kMaxCanvasBytes, a
// refusal and a picture of no rows are kViewReadFailed with the reason. decode(&reason)
// reads the art into *out, false with the decoder's words in reason when it refuses it.
template <typename Decode>
Result decodeCanvasWith(size_t size, const CellPicture* out, Decode decode) {
    if (size > kMaxCanvasBytes) return {kViewReadFailed, "larger than the 64 MB read at once"};
    std::string reason;
    if (!decode(&reason)) return {kViewReadFailed, reason};
    if (out->rows == 0) return {kViewReadFailed, "it holds no picture"};
    return kViewOk;
}

// The same for a decoder that needs nothing of the record, as a row of the table names it.
using CanvasDecode = bool (*)(const uint8_t* data, size_t size, CellPicture* out,
                              std::string* reason, uint32_t maxRows);
template <CanvasDecode decode>
Result decodeCanvas(const uint8_t* art, size_t size, const SauceRecord&, CellPicture* out,
                    uint32_t maxRows) {
    return decodeCanvasWith(
        size, out, [&](std::string* reason) { return decode(art, size, out, reason, maxRows); });
}

}  // namespace qv
