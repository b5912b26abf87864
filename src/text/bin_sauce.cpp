#include "text/bin_sauce.h"

namespace qv {

uint32_t binHeightFromLength(int64_t length, uint16_t width) {
    if (length <= 129 || width == 0) return 0;
    return static_cast<uint32_t>((length - 129) / (int64_t{width} * 2));
}

BinSize readBinSize(File& file) {
    BinSize size;
    uint8_t id[3] = {};
    if (!file.seekEnd(-128) || file.read(id, 3) != 3) return size;
    if (id[0] != 'S' || id[1] != 'A' || id[2] != 'U') return size;
    uint8_t fields[3] = {};  // FileType, TInfo1 low, TInfo1 high
    if (!file.seekEnd(-33) || file.read(fields, 3) != 3) return size;
    if (fields[0] * 2 >= 80)
        size.width = static_cast<uint16_t>(fields[0] * 2);
    else
        size.width = static_cast<uint16_t>(fields[1] | (fields[2] << 8));
    // A width of 0 cannot be divided by; it is as unknown as a missing record.
    if (size.width == 0) return size;
    size.found = true;
    size.height = binHeightFromLength(file.length(), size.width);
    return size;
}

}  // namespace qv
