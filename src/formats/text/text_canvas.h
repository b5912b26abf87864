// A text canvas of any length in ordinary memory, for the export: lines of width cells
// (80 unless the file's SAUCE record sets another), stored sparsely in blocks that are made
// when first written, so that memory follows what the text draws, not how far down its
// cursor went. Cell (row, column) lies at cell index row * width + column, as in the
// scroll-back buffer it stands in for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "formats/text/cell_colors.h"

namespace qv {

class TextCanvas {
  public:
    // The tallest picture: 50 million lines of the tallest font stay below the PNG format's
    // 2^31 rows.
    static constexpr uint32_t kLineLimit = 50000000;
    // The most memory its cells and their colours take, far above any real text (100,000
    // lines of 80 cells with colours of their own take 80 MB): a few bytes that move the
    // cursor far down make a new block of lines, so without it a small file could fill
    // any memory. Cells that would pass it are dropped and full() says so.
    static constexpr size_t kMaxBytes = size_t{256} << 20;

    explicit TextCanvas(int width = 80)
        : width_(static_cast<uint32_t>(width)), lineBytes_(width_ * 2), colors_(width) {}

    uint32_t lineLimit() const { return kLineLimit; }
    int width() const { return static_cast<int>(width_); }
    uint32_t lineBytes() const { return lineBytes_; }

    // Stores one cell; cells at or past the line limit, or past kMaxBytes, are dropped.
    void put(uint64_t cellIndex, uint8_t ch, uint8_t attr) {
        const uint64_t line = cellIndex / width_;
        if (line >= kLineLimit) return;
        uint8_t* cell = lineFor(static_cast<uint32_t>(line));
        if (cell == nullptr) return;
        cell += (cellIndex % width_) * 2;
        cell[0] = ch;
        cell[1] = attr;
        if (!beyond437_.empty() && beyond437_.erase(cellIndex) != 0) bytes_ -= kBeyondEntryBytes;
    }
    // The character of UTF-8 text code page 437 lacks that the cell just put stands for.
    void putBeyond437(uint64_t cellIndex, char32_t c) {
        if (cellIndex / width_ >= kLineLimit) return;
        if (!roomFor(kBeyondEntryBytes)) return;
        if (beyond437_.emplace(cellIndex, c).second) bytes_ += kBeyondEntryBytes;
    }
    // Those characters by cell index, for the cells that still hold them.
    const std::map<uint64_t, char32_t>& beyond437() const { return beyond437_; }
    void putColors(uint64_t cellIndex, uint32_t foreground, uint32_t background) {
        const uint64_t line = cellIndex / width_;
        if (line >= kLineLimit) return;
        if (!colors_.holdsLine(line) && !roomFor(colors_.blockBytes())) return;
        colors_.put(cellIndex, foreground, background);
    }
    const CellColors& colors() const { return colors_; }
    // True when a cell was dropped because the canvas had reached kMaxBytes.
    bool full() const { return full_; }

    // Copies `lines` lines from `first` on; lines never written read as zero.
    void copyLines(uint32_t first, uint32_t lines, uint8_t* dest) const;

  private:
    static constexpr uint32_t kBlockLines = 256;
    static constexpr size_t kBeyondEntryBytes = 64;  // a map entry, counted against kMaxBytes
    // The line's cells, or null when a new block would pass kMaxBytes.
    uint8_t* lineFor(uint32_t line);
    bool roomFor(size_t blockBytes);
    uint32_t width_;
    uint32_t lineBytes_;
    size_t bytes_ = 0;  // of the cells' blocks
    bool full_ = false;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    CellColors colors_;
    std::map<uint64_t, char32_t> beyond437_;
};

}  // namespace qv
