// A text canvas of any length in ordinary memory, for the export: lines of 80 cells (160
// bytes), stored sparsely in blocks that are made when first written, so that memory follows
// what the text draws, not how far down its cursor went. Cell (row, column) lies at cell
// index row * 80 + column, as in the scroll-back buffer it stands in for.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

class TextCanvas {
  public:
    static constexpr uint32_t kLineBytes = 160;
    // The tallest picture: its cell indices fit 32 bits, and 50 million lines of the tallest
    // font stay below the PNG format's 2^31 rows.
    static constexpr uint32_t kLineLimit = 50000000;

    uint32_t lineLimit() const { return kLineLimit; }

    // Stores one cell; cells at or past the line limit are dropped.
    void put(uint32_t cellIndex, uint8_t ch, uint8_t attr) {
        const uint32_t line = cellIndex / 80;
        if (line >= kLineLimit) return;
        uint8_t* cell = lineFor(line) + (cellIndex % 80) * 2;
        cell[0] = ch;
        cell[1] = attr;
    }

    // Copies `lines` lines from `first` on; lines never written read as zero.
    void copyLines(uint32_t first, uint32_t lines, uint8_t* dest) const;

  private:
    static constexpr uint32_t kBlockLines = 256;
    using Block = std::array<uint8_t, kBlockLines * kLineBytes>;
    uint8_t* lineFor(uint32_t line);
    std::vector<std::unique_ptr<Block>> blocks_;
};

}  // namespace qv
