#include "picture/gif/gif_records.h"

#include <bit>
#include <cstring>

namespace qv {

namespace {

// Reads the tail of a record, from the given field to its end, with one block read.
template <typename Record>
int readTail(PictureStream& in, Record* record, const void* firstField) {
    const auto* base = reinterpret_cast<const uint8_t*>(record);
    const auto offset = static_cast<size_t>(static_cast<const uint8_t*>(firstField) - base);
    const size_t n = sizeof(Record) - offset;
    return in.read(reinterpret_cast<uint8_t*>(record) + offset, n) == n ? 0 : -1;
}

}  // namespace

int GIFHEADER::read(PictureStream& in) {
    return readTail(in, this, sig);
}

bool GIFHEADER::isValid() const {
    return std::memcmp(sig, "GIF", 3) == 0 &&
           (std::memcmp(ver, "87a", 3) == 0 || std::memcmp(ver, "89a", 3) == 0);
}

// The records are little-endian in the file and are read straight into memory.
static_assert(std::endian::native == std::endian::little);
int GIFSCDESC::read(PictureStream& in) {
    return readTail(in, this, &scwidth);
}
int GIFIMDESC::read(PictureStream& in) {
    return readTail(in, this, &xleft);
}
int GIFCTLEXT::read(PictureStream& in) {
    return readTail(in, this, &size);
}
int GIFTXTEXT::read(PictureStream& in) {
    return readTail(in, this, &size);
}
int GIFAPPEXT::read(PictureStream& in) {
    return readTail(in, this, &size);
}

void skipSubBlocks(PictureStream& in) {
    int n = in.getByte();
    while (n > 0) {
        if (!in.skip(n)) return;
        n = in.getByte();
    }
}

void skipExtension(PictureStream& in) {
    // A failed record read is ignored: the sub-blocks are skipped from where the stream is.
    switch (in.getByte()) {
        case 0x01: {
            GIFTXTEXT text;
            text.read(in);
            break;
        }
        case 0xF9: {
            GIFCTLEXT control;
            control.read(in);
            break;
        }
        case 0xFE:
            break;
        case 0xFF: {
            GIFAPPEXT application;
            application.read(in);
            break;
        }
        default:
            return;
    }
    skipSubBlocks(in);
}

}  // namespace qv
