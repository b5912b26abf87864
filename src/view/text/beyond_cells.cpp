#include "view/text/beyond_cells.h"

#include <map>

namespace qv {

PlacedBeyond placeBeyond437(ScrollbackBuffer& buffer, uint32_t lines) {
    PlacedBeyond placed;
    if (buffer.beyond437().empty()) return placed;
    const uint32_t width = static_cast<uint32_t>(buffer.width());
    const uint64_t endCell = uint64_t{lines} * width;
    // Every shown cell, so that no code a cell shows is taken by an extra glyph of its bank.
    BeyondNeeds needs;
    for (uint32_t row = 0; row < lines; ++row)
        for (uint32_t column = 0; column < width; ++column) {
            const uint16_t cell = buffer.cellAt(row, column);
            needs.shows(static_cast<uint8_t>(cell), static_cast<uint8_t>(cell >> 8));
        }
    std::map<uint64_t, std::pair<char32_t, uint8_t>> cells;  // character and attribute
    for (const auto& [index, c] : buffer.beyond437()) {
        if (index >= endCell) break;
        const auto row = static_cast<uint32_t>(index / width);
        const auto column = static_cast<uint32_t>(index % width);
        const auto attr = static_cast<uint8_t>(buffer.cellAt(row, column) >> 8);
        needs.needs(c, attr);
        cells.emplace(index, std::make_pair(c, attr));
    }
    placed.banks = BeyondBanks(needs);
    placed.overflowed = placed.banks.overflowed() || buffer.beyond437Dropped();
    for (const auto& [index, held] : cells)
        buffer.put(index, placed.banks.codeOf(held.first, held.second), held.second);
    return placed;
}

}  // namespace qv
