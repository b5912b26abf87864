/*
 * Gives TextCanvas its block storage. lineFor makes a zeroed block of 256 lines on first write,
 * unless roomFor finds it would pass kMaxBytes. copyLines reads lines back, as zeros where no
 * block was made.
 */
#include "formats/text/text_canvas.h"

#include <cstring>

namespace qv {

uint8_t* TextCanvas::lineFor(uint32_t line) {
    const uint32_t block = line / kBlockLines;
    if (block >= blocks_.size()) blocks_.resize(block + 1);
    if (!blocks_[block]) {
        const size_t bytes = size_t{kBlockLines} * lineBytes_;
        if (!roomFor(bytes)) return nullptr;
        blocks_[block] = std::make_unique<uint8_t[]>(bytes);
        bytes_ += bytes;
    }
    return blocks_[block].get() + size_t{line % kBlockLines} * lineBytes_;
}

bool TextCanvas::roomFor(size_t blockBytes) {
    // The colours' blocks count against the same limit; a refusal sets full_, which then stays
    // set.
    if (bytes_ + colors_.bytes() + blockBytes <= kMaxBytes) return true;
    full_ = true;
    return false;
}

void TextCanvas::copyLines(uint32_t first, uint32_t lines, uint8_t* dest) const {
    for (uint32_t i = 0; i < lines; ++i, dest += lineBytes_) {
        const uint32_t line = first + i;
        const uint32_t block = line / kBlockLines;
        if (block < blocks_.size() && blocks_[block])
            std::memcpy(dest, blocks_[block].get() + size_t{line % kBlockLines} * lineBytes_,
                        lineBytes_);
        else
            std::memset(dest, 0, lineBytes_);
    }
}

}  // namespace qv
