// A BIN dump read whole into cells, its width and flags from the SAUCE record at its end:
// what the BIN viewer loads into text memory and the export draws.
#pragma once

#include <cstdint>
#include <vector>

#include "dos/files.h"
#include "formats/view_result.h"

namespace qv {

// A whole BIN dump as cells, without showing it.
struct BinPicture {
    uint16_t width = 80;         // columns, from the SAUCE record
    uint32_t rows = 0;           // every whole row the file holds
    std::vector<uint8_t> cells;  // character and attribute bytes, row after row
    bool iceColors = false;      // the SAUCE record's iCE flag
    int letterSpacing = 0;       // the SAUCE record's 8 or 9 pixel cells, 0 for none
    // The cells a dump is shown in: 9 pixels for a screen of 80x25 and 8 for larger ones (they
    // pan by pixels), unless the record asks for 8, or for 9 where nothing pans sideways.
    static bool eightPixelCells(int width, uint32_t rows, int letterSpacing) {
        if (letterSpacing == 8) return true;
        if (letterSpacing == 9 && width == 80) return false;
        return !(width == 80 && rows == 25);
    }
};

// Reads an open file, its first maxRows rows at most: kViewBinWidthUnknown without a usable
// SAUCE width, kViewReadFailed when it holds no whole row or cannot be read, kViewOutOfMemory
// when the rows to read are more than the 64 MB read at once, else kViewOk.
int readBinPicture(File& file, BinPicture* out, uint32_t maxRows = UINT32_MAX);

}  // namespace qv
