/*
 * Keeps cell colours in blocks of 64 lines: lineFor makes a zeroed block when a line is first
 * written, and copyCells reads one back, or zeros where no block was made.
 */
#include "formats/text/cell_colors.h"

#include <cstring>

namespace qv {

uint32_t* CellColors::lineFor(uint32_t line) {
    const uint32_t block = line / kBlockLines;
    if (block >= blocks_.size()) blocks_.resize(block + 1);
    const size_t words = size_t{kBlockLines} * width_ * 2;
    if (!blocks_[block]) {
        blocks_[block] = std::make_unique<uint32_t[]>(words);
        // Four bytes a word: a block of width 80 adds 64 * 80 * 2 * 4 = 40,960 bytes.
        bytes_ += words * 4;
    }
    return blocks_[block].get() + size_t{line % kBlockLines} * width_ * 2;
}

void CellColors::copyCells(uint32_t line, uint32_t column, uint32_t count, uint32_t* dest) const {
    const uint32_t block = line / kBlockLines;
    if (block < blocks_.size() && blocks_[block])
        std::memcpy(dest, blocks_[block].get() + (size_t{line % kBlockLines} * width_ + column) * 2,
                    size_t{count} * 8);
    else
        std::memset(dest, 0, size_t{count} * 8);
}

}  // namespace qv
