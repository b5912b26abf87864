// The scroll-back buffer's characters that code page 437 lacks, placed in the font banks of
// the text screen: each cell holding one is given the code its character took in the bank
// of the cell's attribute.
#pragma once

#include <cstdint>

#include "screen/beyond_banks.h"
#include "view/text/scrollback_buffer.h"

namespace qv {

struct PlacedBeyond {
    BeyondBanks banks;
    // A character Unifont draws found no code, or the buffer could not keep them all.
    bool overflowed = false;
};
// Plans the banks over the first `lines` lines of the buffer and writes the codes into the
// cells; cells whose character found no code keep their '?'.
PlacedBeyond placeBeyond437(ScrollbackBuffer& buffer, uint32_t lines);

}  // namespace qv
