/*
 * Reads each GIF record into a fixed-size byte buffer and then into its fields, taking 16-bit
 * values as little-endian, so a short read returns -1 before any field changes. readExtension
 * reads the label after the introducer, fills a GifControl from a graphic control extension, and
 * sets loops for a NETSCAPE 2.0 or ANIMEXTS 1.0 application extension. It then skips the
 * extension's remaining sub-blocks through the terminator.
 */
#include "formats/picture/gif/gif_records.h"

#include <cstring>

#include "formats/little_endian.h"

namespace qv {

namespace {

// Reads count bytes of a record into bytes; false when the file ends first.
bool readRecord(ByteStream& in, uint8_t* bytes, size_t count) {
    // At the end of the file read returns fewer than count bytes, and the record's read fails.
    return in.read(bytes, count) == count;
}

}  // namespace

int GIFHEADER::read(ByteStream& in) {
    uint8_t b[6];
    if (!readRecord(in, b, sizeof b)) return -1;
    // sig and ver hold three bytes each with no terminating zero; isValid compares exactly three.
    std::memcpy(sig, b, 3);
    std::memcpy(ver, b + 3, 3);
    return 0;
}

bool GIFHEADER::isValid() const {
    return std::memcmp(sig, "GIF", 3) == 0 &&
           (std::memcmp(ver, "87a", 3) == 0 || std::memcmp(ver, "89a", 3) == 0);
}

int GIFSCDESC::read(ByteStream& in) {
    uint8_t b[7];
    if (!readRecord(in, b, sizeof b)) return -1;
    scwidth = le16(b);
    scheight = le16(b + 2);
    flags = b[4];
    bgclr = b[5];
    pixasp = b[6];
    return 0;
}

int GIFIMDESC::read(ByteStream& in) {
    uint8_t b[9];
    if (!readRecord(in, b, sizeof b)) return -1;
    xleft = le16(b);
    ytop = le16(b + 2);
    imwidth = le16(b + 4);
    imheight = le16(b + 6);
    flags = b[8];
    return 0;
}

int GIFCTLEXT::read(ByteStream& in) {
    uint8_t b[5];
    // size, the block's length byte, is only stored: delay and trclr are taken from fixed offsets
    // whatever it says.
    if (!readRecord(in, b, sizeof b)) return -1;
    size = b[0];
    flags = b[1];
    delay = le16(b + 2);
    trclr = b[4];
    return 0;
}

int GIFTXTEXT::read(ByteStream& in) {
    uint8_t b[13];
    if (!readRecord(in, b, sizeof b)) return -1;
    size = b[0];
    xleft = le16(b + 1);
    ytop = le16(b + 3);
    txwidth = le16(b + 5);
    txheight = le16(b + 7);
    cewidth = b[9];
    ceheight = b[10];
    fgclr = b[11];
    bgclr = b[12];
    return 0;
}

int GIFAPPEXT::read(ByteStream& in) {
    uint8_t b[12];
    if (!readRecord(in, b, sizeof b)) return -1;
    size = b[0];
    // Of the 12 bytes, byte 0 is the size, bytes 1-8 the name and bytes 9-11 the code.
    std::memcpy(apname, b + 1, sizeof apname);
    std::memcpy(apcode, b + 9, sizeof apcode);
    return 0;
}

void skipSubBlocks(ByteStream& in) {
    int n = in.getByte();
    while (n > 0) {
        // The loop ends at a zero length (the terminator), at -1 from the end of the file, or when
        // a skip fails.
        if (!in.skip(n)) return;
        n = in.getByte();
    }
}

void readExtension(ByteStream& in, GifControl* control, bool* loops) {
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
                // The disposal method is bits 2-4 of the packed byte: flags 0x09 gives (0x09 >> 2)
                // & 7 = 2, and bit 0 set makes trclr transparent.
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
            // A zero length was the terminator itself, so nothing is left to skip.
            if (length <= 0) return;
            uint8_t block[255];
            if (in.read(block, static_cast<size_t>(length)) != static_cast<size_t>(length)) return;
            // Only the sub-block's first byte is checked; the loop count after it is not used.
            if (block[0] == 1) *loops = true;
            break;
        }
        case -1:
            return;
        default:
            break;
    }
    // For a comment or unknown label, the byte read next here is the first sub-block's length.
    skipSubBlocks(in);
}

}  // namespace qv
