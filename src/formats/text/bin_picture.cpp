#include "formats/text/bin_picture.h"

#include <algorithm>

#include "formats/text/bin_sauce.h"
#include "formats/text/bin_width_guess.h"

namespace qv {

namespace {

constexpr int64_t kMaxBinPictureBytes = int64_t{64} << 20;  // a whole dump read at once

}  // namespace

bool binEightPixelCells(int width, uint32_t rows, int letterSpacing) {
    if (letterSpacing == 8) return true;
    if (letterSpacing == 9 && width == 80) return false;
    return !(width == 80 && rows == 25);
}

Result decodeBinAtWidth(const uint8_t* art, size_t size, const SauceRecord& sauce,
                        uint16_t forcedWidth, CellPicture* out, uint32_t maxRows) {
    BinSize binSize = binSizeOf(sauce);
    const bool guessed = !binSize.found && forcedWidth == 0;
    if (!binSize.found) {
        // No width in a record: the one asked for, else the likeliest; flags a record
        // without a width has still count.
        binSize.width = forcedWidth != 0 ? forcedWidth : guessBinWidth(art, size);
        binSize.height = static_cast<uint32_t>(size / (size_t{binSize.width} * 2));
        binSize.iceColors = sauce.present && sauce.iceColors();
        binSize.letterSpacing = sauce.present ? sauce.letterSpacing() : 0;
    }
    // The record, its comments and the end-of-file byte are not picture.
    const int64_t rowBytes = int64_t{binSize.width} * 2;
    const int64_t rows = std::min<int64_t>(binSize.height, maxRows);
    if (rows * rowBytes > kMaxBinPictureBytes) return kViewOutOfMemory;
    if (rows * rowBytes > static_cast<int64_t>(size)) return kViewReadFailed;
    if (!binSize.found && binSize.height == 0)
        return {kViewReadFailed,
                "it holds less than one row of " + std::to_string(binSize.width) + " cells"};
    CellPicture pic;
    pic.width = binSize.width;
    pic.rows = static_cast<uint32_t>(rows);
    pic.widthGuessed = guessed;
    pic.iceColors = binSize.iceColors;
    pic.eightPixelCells = binEightPixelCells(binSize.width, binSize.height, binSize.letterSpacing);
    pic.cells.assign(art, art + rows * rowBytes);
    *out = std::move(pic);
    return kViewOk;
}

Result decodeBin(const uint8_t* art, size_t size, const SauceRecord& sauce, CellPicture* out,
                 uint32_t maxRows) {
    return decodeBinAtWidth(art, size, sauce, 0, out, maxRows);
}

}  // namespace qv
