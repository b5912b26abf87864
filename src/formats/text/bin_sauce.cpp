#include "formats/text/bin_sauce.h"

#include "formats/sauce/sauce_record.h"

namespace qv {

uint32_t binHeightFromLength(int64_t length, uint16_t width) {
    if (length <= 129 || width == 0) return 0;
    return static_cast<uint32_t>((length - 129) / (int64_t{width} * 2));
}

BinSize readBinSize(File& file) {
    return binSizeOf(readSauce(file));
}

BinSize binSizeOf(const SauceRecord& record) {
    BinSize size;
    if (!record.present) return size;
    if (record.binaryTextWidth() >= 80)
        size.width = static_cast<uint16_t>(record.binaryTextWidth());
    else
        size.width = record.tInfo[0];
    // A width of 0 cannot be divided by; it is as unknown as a missing record.
    if (size.width == 0) return size;
    size.found = true;
    size.iceColors = record.iceColors();
    size.letterSpacing = record.letterSpacing();
    // The rows the art holds: the comment block and the ^Z before it are not picture.
    size.height = static_cast<uint32_t>(record.dataEnd / (int64_t{size.width} * 2));
    return size;
}

}  // namespace qv
