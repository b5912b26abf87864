// Little-endian fields of a record already read into memory, one at a time: the files the
// program reads are little-endian whatever the machine is, and no record is copied over a
// struct.
#pragma once

#include <cstdint>

namespace qv {

inline uint16_t le16(const uint8_t* b) {
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t le32(const uint8_t* b) {
    return le16(b) | (static_cast<uint32_t>(le16(b + 2)) << 16);
}

}  // namespace qv
