// The colours of their own that cells of 24-bit or 256-colour art carry beside their
// attribute: two words a cell (foreground, background), kOwnColor | 0xRRGGBB or 0 for the
// attribute's colour. Kept sparsely in blocks of lines made when first written, and not at
// all for files that never choose such a colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

// A cell colour of its own (24-bit or 256-colour) is 0x01RRGGBB; 0 means the attribute's.
constexpr uint32_t kOwnColor = 0x01000000;

class CellColors {
  public:
    explicit CellColors(int width = 80) : width_(static_cast<uint32_t>(width)) {}

    bool empty() const { return blocks_.empty(); }
    // Bytes of the blocks made so far, and of the one a line not yet written would make.
    size_t bytes() const { return bytes_; }
    size_t blockBytes() const { return size_t{kBlockLines} * width_ * 8; }
    bool holdsLine(uint64_t line) const {
        const uint64_t block = line / kBlockLines;
        return block < blocks_.size() && blocks_[block] != nullptr;
    }

    void put(uint64_t cellIndex, uint32_t foreground, uint32_t background) {
        const uint64_t line = cellIndex / width_;
        if (line >= UINT32_MAX) return;
        uint32_t* cell = lineFor(static_cast<uint32_t>(line)) + (cellIndex % width_) * 2;
        cell[0] = foreground;
        cell[1] = background;
    }

    // Copies `count` cells from (line, column) on within one line; cells never written
    // read as zero.
    void copyCells(uint32_t line, uint32_t column, uint32_t count, uint32_t* dest) const;
    // Copies whole lines, width * 2 words each.
    void copyLines(uint32_t first, uint32_t lines, uint32_t* dest) const {
        for (uint32_t i = 0; i < lines; ++i, dest += width_ * 2)
            copyCells(first + i, 0, width_, dest);
    }

  private:
    static constexpr uint32_t kBlockLines = 64;
    uint32_t* lineFor(uint32_t line);

    uint32_t width_;
    size_t bytes_ = 0;
    std::vector<std::unique_ptr<uint32_t[]>> blocks_;
};

}  // namespace qv
