#include "formats/text/bin_picture.h"

#include <algorithm>

#include "formats/text/bin_sauce.h"

namespace qv {

namespace {

constexpr int64_t kMaxBinPictureBytes = int64_t{64} << 20;  // a whole dump read at once

}  // namespace

bool binEightPixelCells(int width, uint32_t rows, int letterSpacing) {
    if (letterSpacing == 8) return true;
    if (letterSpacing == 9 && width == 80) return false;
    return !(width == 80 && rows == 25);
}

Result decodeBin(const uint8_t* art, size_t size, const SauceRecord& sauce, CellPicture* out,
                 uint32_t maxRows) {
    const BinSize binSize = binSizeOf(sauce);
    if (!binSize.found) return kViewBinWidthUnknown;
    // The record, its comments and the end-of-file byte are not picture.
    const int64_t rowBytes = int64_t{binSize.width} * 2;
    const int64_t rows = std::min<int64_t>(binSize.height, maxRows);
    if (rows * rowBytes > kMaxBinPictureBytes) return kViewOutOfMemory;
    if (rows * rowBytes > static_cast<int64_t>(size)) return kViewReadFailed;
    CellPicture pic;
    pic.width = binSize.width;
    pic.rows = static_cast<uint32_t>(rows);
    pic.iceColors = binSize.iceColors;
    pic.eightPixelCells = binEightPixelCells(binSize.width, binSize.height, binSize.letterSpacing);
    pic.cells.assign(art, art + rows * rowBytes);
    *out = std::move(pic);
    return kViewOk;
}

}  // namespace qv
