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

void readExtension(PictureStream& in, GifControl* control, bool* loops) {
    // A failed record read is ignored: the sub-blocks are skipped from where the stream is.
    switch (in.getByte()) {
        case 0x01: {
            GIFTXTEXT text;
            text.read(in);
            break;
        }
        case 0xF9: {
            GIFCTLEXT record;
            if (record.read(in) == 0) {
                control->delay = record.delay;
                control->disposal = (record.flags >> 2) & 7;
                control->transparent = (record.flags & 1) ? record.trclr : -1;
            }
            break;
        }
        case 0xFF: {
            GIFAPPEXT application;
            if (application.read(in) != 0) break;
            const bool looping = (std::memcmp(application.apname, "NETSCAPE", 8) == 0 &&
                                  std::memcmp(application.apcode, "2.0", 3) == 0) ||
                                 (std::memcmp(application.apname, "ANIMEXTS", 8) == 0 &&
                                  std::memcmp(application.apcode, "1.0", 3) == 0);
            if (!looping) break;
            // Its first sub-block is 1 and the loop count.
            const int length = in.getByte();
            if (length <= 0) return;
            uint8_t block[255];
            if (in.read(block, static_cast<size_t>(length)) != static_cast<size_t>(length)) return;
            if (block[0] == 1) *loops = true;
            break;
        }
        case -1:
            return;
        default:
            break;
    }
    skipSubBlocks(in);
}

}  // namespace qv
