// Decoder of crunched text screens.
#include "data/crunch.h"

namespace qv {

namespace {

// Writes cells at the write position and moves it on; cells past the end are dropped.
struct CellWriter {
    uint8_t* base;
    size_t limit;  // bytes that may be written
    size_t rowStart = 0;
    size_t position = 0;
    uint8_t attribute = 0;

    void put(uint8_t character) {
        if (position + 1 < limit) {
            base[position] = character;
            base[position + 1] = attribute;
        }
        position += 2;
    }
    void nextRow() {
        rowStart += kCrunchRowBytes;
        position = rowStart;
    }
};

constexpr size_t kColumns = kCrunchRowBytes / 2;

// Emits the codes that turn attribute `from` into `to`.
void changeAttribute(std::vector<uint8_t>& out, uint8_t from, uint8_t to) {
    if ((from ^ to) & 0x0F) out.push_back(to & 0x0F);
    if ((from ^ to) & 0x70)
        out.push_back(static_cast<uint8_t>(kCrunchBackgroundFirst + ((to >> 4) & 7)));
    if ((from ^ to) & 0x80) out.push_back(kCrunchBlinkToggle);
}

// Emits `count` copies of `character` in the current attribute, choosing the shortest form:
// a blank run costs 2 bytes, a character run 3, a literal 1 per cell; characters below 32 can
// only be written as runs.
void emitCells(std::vector<uint8_t>& out, uint8_t character, size_t count) {
    while (count > 0) {
        const size_t chunk = count < 256 ? count : 256;
        const bool literalOnly = character >= kCrunchFirstLiteral;
        if (character == ' ' && chunk >= 3) {
            out.insert(out.end(), {kCrunchBlankRun, static_cast<uint8_t>(chunk - 1)});
        } else if (!literalOnly || chunk >= 4) {
            out.insert(out.end(), {kCrunchCharRun, static_cast<uint8_t>(chunk - 1), character});
        } else {
            out.insert(out.end(), chunk, character);
        }
        count -= chunk;
    }
}

// The number of cells of a row up to its last one that differs from a cleared cell.
size_t usedCells(const uint8_t* row) {
    size_t used = kColumns;
    while (used > 0 && row[2 * used - 2] == kClearedCharacter &&
           row[2 * used - 1] == kClearedAttribute)
        --used;
    return used;
}

}  // namespace

std::vector<uint8_t> crunchScreen(const uint8_t* cells, size_t rows, size_t endRow) {
    std::vector<uint8_t> out;
    uint8_t attribute = 0;
    for (size_t row = 0; row < rows; ++row) {
        const uint8_t* line = cells + row * kCrunchRowBytes;
        const size_t used = usedCells(line);
        size_t col = 0;
        while (col < used) {
            const uint8_t character = line[2 * col];
            const uint8_t cellAttribute = line[2 * col + 1];
            size_t same = 1;
            while (col + same < used && line[2 * (col + same)] == character &&
                   line[2 * (col + same) + 1] == cellAttribute)
                ++same;
            changeAttribute(out, attribute, cellAttribute);
            attribute = cellAttribute;
            emitCells(out, character, same);
            col += same;
        }
        out.push_back(kCrunchNextRow);
    }
    for (size_t row = rows + 1; row < endRow; ++row) out.push_back(kCrunchNextRow);
    return out;
}

void uncrunchScreen(const uint8_t* source, size_t length, uint8_t* destination,
                    size_t destinationBytes) {
    CellWriter out{destination, destinationBytes};
    size_t i = 0;
    while (i < length) {
        const uint8_t code = source[i++];
        if (code < kCrunchBackgroundFirst) {
            out.attribute = static_cast<uint8_t>((out.attribute & 0xF0) | code);
        } else if (code < kCrunchNextRow) {
            out.attribute = static_cast<uint8_t>((out.attribute & 0x8F) | ((code - 16) << 4));
        } else if (code == kCrunchNextRow) {
            out.nextRow();
        } else if (code == kCrunchBlankRun || code == kCrunchCharRun) {
            // A run cut short by the end of the stream writes nothing.
            const size_t operands = code == kCrunchBlankRun ? 1 : 2;
            if (length - i < operands) break;
            const size_t count = source[i] + 1u;
            const uint8_t character = code == kCrunchBlankRun ? ' ' : source[i + 1];
            i += operands;
            for (size_t n = 0; n < count; ++n) out.put(character);
        } else if (code == kCrunchBlinkToggle) {
            out.attribute ^= 0x80;
        } else if (code >= kCrunchFirstLiteral) {
            out.put(code);
        }
    }
}

}  // namespace qv
