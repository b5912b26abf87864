// The size of a BIN screen dump: its width from the SAUCE record at the end of the file
// (FileType when it gives at least 80 columns, else TInfo1), its height from the file's
// length.
#pragma once

#include <cstdint>

#include "dos/files.h"
#include "formats/sauce/sauce_record.h"

namespace qv {

struct BinSize {
    bool found = false;  // a SAUCE record with a usable width
    uint16_t width = 80;
    uint32_t height = 25;
    bool iceColors = false;  // the record's iCE flag: bright backgrounds, no blinking
    int letterSpacing = 0;   // the record's letter spacing: 8 or 9 pixel cells, 0 for none
};

// The size a record gives.
BinSize binSizeOf(const SauceRecord& record);
// Reads the record of an open file; the file position is left anywhere.
BinSize readBinSize(File& file);

// Rows that the file holds, from its whole length and the width: the 128-byte record and the
// end-of-file byte before it are not picture.
uint32_t binHeightFromLength(int64_t length, uint16_t width);

}  // namespace qv
