#include "view/text/beyond_cells.h"

#include <vector>

namespace qv {

PlacedBeyond placeBeyond437(ScrollbackBuffer& buffer, uint32_t lines) {
    PlacedBeyond placed;
    if (buffer.beyond437().empty()) return placed;
    const uint32_t width = static_cast<uint32_t>(buffer.width());
    // Every shown cell, so that no code a cell shows is taken by an extra glyph of its bank;
    // a line at a time, the characters of the line picking up their cells' attributes.
    BeyondNeeds needs;
    struct Held {
        uint64_t index;
        char32_t c;
        uint8_t attr;
    };
    std::vector<Held> cells;
    std::vector<uint8_t> line(buffer.lineBytes());
    auto beyond = buffer.beyond437().begin();
    const auto beyondEnd = buffer.beyond437().end();
    for (uint32_t row = 0; row < lines; ++row) {
        buffer.copyOut(row * buffer.lineBytes(), buffer.lineBytes(), line.data());
        for (uint32_t column = 0; column < width; ++column)
            needs.shows(line[column * 2], line[column * 2 + 1]);
        const uint64_t rowEnd = uint64_t{row + 1} * width;
        for (; beyond != beyondEnd && beyond->first < rowEnd; ++beyond) {
            const uint8_t attr = line[(beyond->first % width) * 2 + 1];
            needs.needs(beyond->second, attr);
            cells.push_back({beyond->first, beyond->second, attr});
        }
    }
    placed.banks = BeyondBanks(needs);
    placed.overflowed = placed.banks.overflowed() || buffer.beyond437Dropped();
    buffer.forgetBeyond437();
    for (const Held& held : cells)
        buffer.put(held.index, placed.banks.codeOf(held.c, held.attr), held.attr);
    return placed;
}

}  // namespace qv
