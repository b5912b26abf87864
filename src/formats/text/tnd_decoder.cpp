/*
 * Decodes TundraDraw streams into a CellPicture. decodeTnd checks the 9-byte header and then reads
 * one byte at a time. Codes 1, 2, 4 and 6 take fixed-length operands that move the cursor or set
 * 24-bit colours; codes 2, 4 and 6 then print the character that follows, and every other byte is
 * printed as a character. Each printed cell keeps its exact RGB colours in pic.colors, plus an
 * attribute picked by nearestTextColor. decodeTndCells takes the width from the SAUCE record and
 * runs decodeTnd through decodeCanvasWith.
 */
#include "formats/text/tnd_decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace qv {

namespace {

// One marker byte plus the eight-letter signature.
constexpr size_t kHeaderBytes = 9;
// Cells stored at most: a bound on memory far above any real picture (16 MB of cells and
// 64 MB of their colours).
constexpr uint64_t kMaxCells = uint64_t{8} << 20;

// RGB of the 16 standard text colours, in attribute order; nearestTextColor measures against
// these.
constexpr uint32_t kTextColors[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Reads the signed 32-bit row and column of code 1.
int32_t bigEndian32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 |
                                p[3]);
}

// The colour of a 4-byte field (a pad byte, then red, green and blue) as 0xRRGGBB.
uint32_t colorField(const uint8_t* p) {
    return uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

// Background goes in the high nibble and foreground in the low: white 0xFFFFFF on 0x0000AA gives
// 0x1F.
uint8_t nearestAttribute(uint32_t foreground, uint32_t background) {
    return static_cast<uint8_t>(nearestTextColor(background) << 4 | nearestTextColor(foreground));
}

// Squared RGB distance to each of the 16 entries; the strict < keeps the lower index on a tie.
// 0x808080 is 5292 from 0xAAAAAA and 5547 from 0x555555, so it maps to 7.
uint8_t nearestTextColor(uint32_t rgb) {
    int best = 0;
    // -1 means no candidate yet, so the first entry is always taken as the starting best.
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        long d = 0;
        for (int shift : {16, 8, 0}) {
            const long diff = long((rgb >> shift) & 255) - long((kTextColors[i] >> shift) & 255);
            d += diff * diff;
        }
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

bool decodeTnd(const uint8_t* data, size_t size, int width, CellPicture* out, std::string* error,
               uint32_t maxRows) {
    if (size < kHeaderBytes || data[0] != 0x18 || std::memcmp(data + 1, "TUNDRA24", 8) != 0) {
        *error = "no TundraDraw header";
        return false;
    }
    // A width outside 1-65535 falls back to 80, so the division below never sees zero and the
    // width fits the 16-bit field.
    const uint32_t columns = width >= 1 && width <= 65535 ? uint32_t(width) : 80;
    const uint64_t rowLimit = std::min<uint64_t>(maxRows, kMaxCells / columns);
    CellPicture pic;
    pic.width = static_cast<uint16_t>(columns);
    pic.iceColors = true;  // backgrounds are colours of their own, never blinking
    pic.colors = CellColors(int(columns));
    uint64_t row = 0, column = 0;
    // Until a code sets them, light grey on black, the colours of the attribute 07h.
    uint32_t foreground = kTextColors[7], background = kTextColors[0];
    uint8_t attribute = 0x07;
    // Writes a character at the cursor and moves it on, wrapping at the width.
    auto print = [&](uint8_t ch) {
        // The cursor advances even past the limit, so the main loop's row check can end decoding.
        if (row < rowLimit) {
            // Rows are added only when written, and the new bytes are zero; a code-1 jump far down
            // leaves zeroed rows in between.
            if (row >= pic.rows) {
                pic.cells.resize(size_t(row + 1) * columns * 2, 0);
                pic.rows = static_cast<uint32_t>(row + 1);
            }
            uint8_t* cell = pic.cells.data() + size_t(row * columns + column) * 2;
            cell[0] = ch;
            cell[1] = attribute;
            // kOwnColor is added so the cell keeps its exact RGB colours rather than only the
            // attribute's.
            pic.colors.put(row * columns + column, kOwnColor | foreground, kOwnColor | background);
        }
        // On an 80-column canvas, printing at column 79 moves the cursor to column 0 of the next
        // row.
        if (++column >= columns) {
            column = 0;
            ++row;
        }
    };
    size_t at = kHeaderBytes;
    while (at < size && row < rowLimit) {
        const uint8_t code = data[at++];
        // Operand bytes: code 1 has a row and a column of 4 bytes each; codes 2 and 4 have a
        // character and one colour; code 6 has a character and two colours; other bytes have none.
        const size_t need = code == 1 ? 8 : code == 2 || code == 4 ? 5 : code == 6 ? 9 : 0;
        // at never passes size, so the subtraction cannot wrap; a code cut off by the end stops
        // decoding and keeps what was drawn.
        if (need > size - at) break;
        const uint8_t* p = data + at;
        at += need;
        switch (code) {
            case 1: {
                // Positions outside the canvas stop at its edges.
                const int32_t r = bigEndian32(p), c = bigEndian32(p + 4);
                // A negative row becomes 0; a row past rowLimit ends the loop before anything more
                // is drawn.
                row = r < 0 ? 0 : uint64_t(r);
                // On an 80-column canvas, column 200 becomes 79.
                column = c < 0 ? 0 : uint64_t(c) < columns ? uint64_t(c) : columns - 1;
                break;
            }
            case 2:
                foreground = colorField(p + 1);
                attribute = nearestAttribute(foreground, background);
                print(p[0]);
                break;
            case 4:
                background = colorField(p + 1);
                attribute = nearestAttribute(foreground, background);
                print(p[0]);
                break;
            case 6:
                foreground = colorField(p + 1);
                background = colorField(p + 5);
                attribute = nearestAttribute(foreground, background);
                print(p[0]);
                break;
            default:
                print(code);
                break;
        }
    }
    *out = std::move(pic);
    return true;
}

Result decodeTndCells(const uint8_t* art, size_t size, const SauceRecord& sauce, CellPicture* out,
                      uint32_t maxRows) {
    // tInfo[0] is used as the width only for a character-type Tundra record; a zero or any other
    // record gives 80.
    const bool hasWidth = sauce.present && sauce.dataType == kSauceCharacter &&
                          sauce.fileType == kSauceTundra && sauce.tInfo[0] != 0;
    const int width = hasWidth ? sauce.tInfo[0] : 80;
    // The lambda runs decodeTnd with the reason string that decodeCanvasWith passes in.
    return decodeCanvasWith(size, out, [&](std::string* reason) {
        return decodeTnd(art, size, width, out, reason, maxRows);
    });
}

}  // namespace qv
