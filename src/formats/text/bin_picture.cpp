#include "formats/text/bin_picture.h"

#include <algorithm>

#include "formats/text/bin_sauce.h"

namespace qv {

namespace {

constexpr int64_t kMaxBinPictureBytes = int64_t{64} << 20;  // a whole dump read at once

}  // namespace

int readBinPicture(File& file, BinPicture* out, uint32_t maxRows) {
    BinSize size = readBinSize(file);
    if (!size.found) return kViewBinWidthUnknown;
    // The height comes from the whole length, so that dumps longer than 64 KB keep all
    // their rows; the record, its comments and the end-of-file byte are not picture.
    const int64_t rowBytes = int64_t{size.width} * 2;
    const int64_t rows = std::min<int64_t>(size.height, maxRows);
    if (rows == 0) return kViewReadFailed;
    if (rows * rowBytes > kMaxBinPictureBytes) return kViewOutOfMemory;
    std::vector<uint8_t> cells;
    if (!readWholeFile(file, &cells, static_cast<size_t>(rows * rowBytes))) return kViewReadFailed;
    out->width = size.width;
    out->rows = static_cast<uint32_t>(rows);
    out->iceColors = size.iceColors;
    out->letterSpacing = size.letterSpacing;
    out->cells = std::move(cells);
    return kViewOk;
}

}  // namespace qv
