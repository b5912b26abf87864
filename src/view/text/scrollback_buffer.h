// The scroll-back buffer: lines of width cells (80, 160 bytes, unless the file's SAUCE record
// sets another width) one after the other, held either in the expanded-memory pages the
// program took at start-up or in one 64,000-byte block of ordinary memory (more for very wide
// lines, so that a screen of them fits). Cell (row,
// column) lies at byte (row * width + column) * 2.
//
// Colours of their own (24-bit art) are kept beside it in ordinary memory, only for files
// that choose them, and so are the characters of UTF-8 text that code page 437 lacks.
//
// Expanded memory is reused from one viewing to the next, so pages are cleared the first
// time a viewing touches them: every cell reads as zero until it is written.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "formats/text/cell_colors.h"
#include "screen/viewing_context.h"

namespace qv {

class ScrollbackBuffer {
  public:
    static constexpr uint32_t kLineBytes = 160;
    static constexpr uint32_t kConventionalBytes = 64000;
    static constexpr uint32_t kConventionalLines = 400;
    static constexpr uint32_t kLinesPerPage = 102;
    static constexpr uint32_t kWideBlockLines = 50;
    static constexpr size_t kBeyondCells = 1 << 18;  // a few MB of map entries at most

    // Chooses the store: the program's expanded memory when it has some, else a block of
    // 64,000 zero bytes (larger for lines so wide that it would hold fewer than
    // kWideBlockLines of them), for lines of width cells (1-65,535). False when that block
    // cannot be had.
    bool create(ViewingContext& p, int width = 80);
    bool inExpandedMemory() const { return ems_ != nullptr; }
    uint32_t lineLimit() const { return lineLimit_; }
    int width() const { return static_cast<int>(width_); }
    uint32_t lineBytes() const { return width_ * 2; }

    // Stores one cell; cells at or past lineLimit lines are dropped, never written.
    void put(uint64_t cellIndex, uint8_t ch, uint8_t attr) {
        if (cellIndex >= limitCells_) return;
        uint32_t offset = static_cast<uint32_t>(cellIndex) * 2;
        uint8_t* cell;
        if (ems_ == nullptr) {
            cell = block_.get() + offset;
        } else {
            uint32_t page = offset >> 14;
            if (page != phys0_) mapForWrite(page);
            cell = frame_ + (offset & (EmsStore::kPageBytes - 1));
        }
        cell[0] = ch;
        cell[1] = attr;
        if (cellIndex <= lastBeyond_ && !beyond437_.empty()) beyond437_.erase(cellIndex);
    }
    // The character of UTF-8 text code page 437 lacks that the cell just put ('?') stands
    // for; a later put of the cell forgets it.
    // At most kBeyondCells of them are kept; the cells past that keep their '?'.
    void putBeyond437(uint64_t cellIndex, char32_t c) {
        if (cellIndex >= limitCells_) return;
        if (beyond437_.size() < kBeyondCells || beyond437_.count(cellIndex) != 0) {
            beyond437_[cellIndex] = c;
            lastBeyond_ = std::max(lastBeyond_, cellIndex);
        } else {
            beyondDropped_ = true;
        }
    }
    // Drops them, once their cells hold the codes they are shown by.
    void forgetBeyond437() { beyond437_.clear(); }
    bool beyond437Dropped() const { return beyondDropped_; }
    // Those characters by cell index, for the cells that still hold them.
    const std::map<uint64_t, char32_t>& beyond437() const { return beyond437_; }
    void putColors(uint64_t cellIndex, uint32_t foreground, uint32_t background) {
        if (cellIndex < limitCells_) colors_.put(cellIndex, foreground, background);
    }
    // Empty unless the file chose colours of its own.
    const CellColors& colors() const { return colors_; }

    // Copies `bytes` bytes from byte offset `top` (at most 32 KB minus a page) to dest, the
    // way the viewers see the buffer: in expanded memory the page holding top and the next
    // one form one window. Bytes past the end of the store read as zero.
    void copyOut(uint32_t top, uint32_t bytes, uint8_t* dest);
    // The cell at (row, column): character in the low byte, attribute in the high byte.
    uint16_t cellAt(uint32_t row, uint32_t column);

  private:
    void mapForWrite(uint32_t page);
    void clearThrough(uint32_t page);
    uint32_t storeBytes() const;

    EmsStore* ems_ = nullptr;
    uint16_t handle_ = 0;
    uint16_t pages_ = 0;
    uint32_t clearedPages_ = 0;
    uint32_t phys0_ = UINT32_MAX;  // logical page on physical page 0
    bool pairMapped_ = false;      // physical page 1 holds phys0_ + 1
    uint8_t* frame_ = nullptr;
    std::unique_ptr<uint8_t[]> block_;
    uint32_t blockBytes_ = kConventionalBytes;
    uint32_t lineLimit_ = 0;
    uint32_t limitCells_ = 0;
    uint32_t width_ = 80;
    CellColors colors_;
    std::map<uint64_t, char32_t> beyond437_;
    uint64_t lastBeyond_ = 0;  // no cell past this one has an entry: its put looks for none
    bool beyondDropped_ = false;
};

}  // namespace qv
