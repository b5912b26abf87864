/*
 * Sets up the scroll-back store and reads cells back from it. create picks the viewing's
 * expanded-memory pages when it has some, otherwise one zeroed block of ordinary memory. In
 * expanded memory, writes and reads share one mapping record (phys0_, pairMapped_, frame_).
 * mapForWrite maps a single page, copyOut maps a page pair, and clearThrough resets the record
 * because it borrows physical page 0 to zero pages. Pages are zeroed the first time any access
 * reaches them.
 */
#include "view/text/scrollback_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qv {

bool ScrollbackBuffer::create(ViewingContext& p, int width) {
    // Widths outside 1-65,535 fall back to 80, so lineBytes() is never zero when the limits below
    // divide by it.
    width_ = static_cast<uint32_t>(width >= 1 && width <= 65535 ? width : 80);
    colors_ = CellColors(static_cast<int>(width_));
    if (p.ems.present && p.ems.allocatedPages > 0) {
        ems_ = &p.pc.ems();
        handle_ = p.ems.handle;
        pages_ = p.ems.allocatedPages;
        // 102 lines of 80 cells a page, as many whole lines of other widths as the pages hold.
        lineLimit_ = width_ == 80 ? kLinesPerPage * pages_
                                  : uint32_t{pages_} * EmsStore::kPageBytes / lineBytes();
        // Logical pages 0 and 1 on physical pages 0 and 1, as every viewing starts.
        clearThrough(pages_ > 1 ? 1 : 0);
        // clearThrough leaves phys0_ unset and physical page 0 on the last page it zeroed, so the
        // starting pair is mapped again here.
        ems_->map(0, 0, handle_);
        if (pages_ > 1) ems_->map(1, 1, handle_);
        phys0_ = 0;
        pairMapped_ = pages_ > 1;
        frame_ = ems_->physicalPage(0);
    } else {
        // Lines wider than a 64,000-byte block holds a screen of take a block of their own
        // size: at most 50 lines of 65,535 cells, 6.5 MB.
        blockBytes_ = std::max(kConventionalBytes, lineBytes() * kWideBlockLines);
        // nothrow makes a failed allocation come back as null, so create returns false instead of
        // throwing.
        block_.reset(new (std::nothrow) uint8_t[blockBytes_]);
        if (!block_) return false;
        std::memset(block_.get(), 0, blockBytes_);
        // 64,000 / 160 gives 400 lines at width 80.
        lineLimit_ = blockBytes_ / lineBytes();
    }
    // put and putBeyond437 drop any cell index at or past this product.
    limitCells_ = lineLimit_ * width_;
    return true;
}

uint32_t ScrollbackBuffer::storeBytes() const {
    return ems_ ? uint32_t{pages_} * EmsStore::kPageBytes : blockBytes_;
}

void ScrollbackBuffer::clearThrough(uint32_t page) {
    // clearedPages_ only grows, so each page is zeroed once per buffer; requests past the last
    // page zero nothing more.
    while (clearedPages_ <= page && clearedPages_ < pages_) {
        ems_->map(0, static_cast<uint16_t>(clearedPages_), handle_);
        std::memset(ems_->physicalPage(0), 0, EmsStore::kPageBytes);
        ++clearedPages_;
    }
    // Physical page 0 now holds a scratch-cleared page, so every caller must map again before
    // using frame_.
    phys0_ = UINT32_MAX;
    pairMapped_ = false;
}

void ScrollbackBuffer::mapForWrite(uint32_t page) {
    // Zeroing first matters: mapping first would be undone when clearThrough takes physical page
    // 0.
    if (page >= clearedPages_) clearThrough(page);
    ems_->map(0, static_cast<uint16_t>(page), handle_);
    phys0_ = page;
    pairMapped_ = false;
    frame_ = ems_->physicalPage(0);
}

void ScrollbackBuffer::copyOut(uint32_t top, uint32_t bytes, uint8_t* dest) {
    uint32_t total = storeBytes();
    // A top past the store's end makes available 0, so the whole destination is zero-filled below.
    uint32_t available = top < total ? total - top : 0;
    uint32_t n = bytes < available ? bytes : available;
    if (n > 0) {
        if (ems_ == nullptr) {
            std::memcpy(dest, block_.get() + top, n);
        } else {
            uint32_t page = top / EmsStore::kPageBytes;
            // With 16 KB pages, top 16,000 and n 4,000 give page 0 and last 1; bytes past 16,384
            // come through physical page 1.
            uint32_t last = (top + n - 1) / EmsStore::kPageBytes;
            if (last >= clearedPages_) clearThrough(last);
            // A mapping left by mapForWrite has pairMapped_ false, so the next read always maps
            // the pair again.
            if (phys0_ != page || !pairMapped_) {
                ems_->map(0, static_cast<uint16_t>(page), handle_);
                if (page + 1 < pages_) ems_->map(1, static_cast<uint16_t>(page + 1), handle_);
                phys0_ = page;
                pairMapped_ = true;
                frame_ = ems_->physicalPage(0);
            }
            std::memcpy(dest, frame_ + (top - page * EmsStore::kPageBytes), n);
        }
    }
    if (n < bytes) std::memset(dest + n, 0, bytes - n);
}

uint16_t ScrollbackBuffer::cellAt(uint32_t row, uint32_t column) {
    uint8_t cell[2];
    // The byte offset is computed in 32 bits: at width 80, row 10, column 5 gives (800 + 5) * 2 =
    // 1,610.
    copyOut((row * width_ + column) * 2, 2, cell);
    return static_cast<uint16_t>(cell[0] | (cell[1] << 8));
}

}  // namespace qv
