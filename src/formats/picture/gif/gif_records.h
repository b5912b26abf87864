// The records of a GIF file, each with a read from the stream that takes its bytes field by
// field (little-endian) and returns 0 when all of it was read and -1 otherwise.
#pragma once

#include <cstdint>

#include "formats/byte_stream.h"

namespace qv {

struct GIFHEADER {
    char sig[3] = {'G', 'I', 'F'};
    char ver[3] = {'8', '9', 'a'};

    int read(ByteStream& in);
    // "GIF" followed by "87a" or "89a", byte for byte.
    bool isValid() const;
};

// The logical screen descriptor.
struct GIFSCDESC {
    uint16_t scwidth = 0;
    uint16_t scheight = 0;
    uint8_t flags = 0;
    uint8_t bgclr = 0;
    uint8_t pixasp = 0;

    int read(ByteStream& in);
    bool gct() const { return (flags & 0x80) != 0; }
    bool sorted() const { return (flags & 0x08) != 0; }
    int depth() const { return ((flags >> 4) & 7) + 1; }
    int ncolors() const { return 2 << (flags & 7); }
};

struct GIFIMDESC {
    uint8_t id = 0x2C;
    uint16_t xleft = 0;
    uint16_t ytop = 0;
    uint16_t imwidth = 0;
    uint16_t imheight = 0;
    uint8_t flags = 0;

    // Reads from xleft on: the caller has consumed the id.
    int read(ByteStream& in);
    bool lct() const { return (flags & 0x80) != 0; }
    bool interlaced() const { return (flags & 0x40) != 0; }
    bool sorted() const { return (flags & 0x20) != 0; }
    int ncolors() const { return lct() ? 2 << (flags & 7) : 0; }
};

// The extension reads start after the introducer and the label.
struct GIFCTLEXT {
    uint8_t id = 0x21;
    uint8_t label = 0xF9;
    uint8_t size = 0;
    uint8_t flags = 0;
    uint16_t delay = 0;
    uint8_t trclr = 0;

    int read(ByteStream& in);
};

struct GIFCOMEXT {
    uint8_t id = 0x21;
    uint8_t label = 0xFE;

    int read(ByteStream&) { return 0; }
};

struct GIFTXTEXT {
    uint8_t id = 0x21;
    uint8_t label = 0x01;
    uint8_t size = 12;
    uint16_t xleft = 0;
    uint16_t ytop = 0;
    uint16_t txwidth = 0;
    uint16_t txheight = 0;
    uint8_t cewidth = 0;
    uint8_t ceheight = 0;
    uint8_t fgclr = 0;
    uint8_t bgclr = 0;

    int read(ByteStream& in);
};

struct GIFAPPEXT {
    uint8_t id = 0x21;
    uint8_t label = 0xFF;
    uint8_t size = 11;
    char apname[8] = {};
    uint8_t apcode[3] = {};

    int read(ByteStream& in);
};

// What the extensions before an image say about drawing it and the file about playing.
struct GifControl {
    int delay = 0;         // hundredths of a second to show the image before the next
    int disposal = 0;      // 2: back to the background afterwards, 3: back to before it
    int transparent = -1;  // the index that is not drawn, or -1
};

// Called after the introducer 21h: reads the label and the extension with its sub-blocks.
// A graphic control extension fills control; a looping application extension sets loops.
// An unknown label's sub-blocks are skipped as those of any other extension.
void readExtension(ByteStream& in, GifControl* control, bool* loops);
// Skips data sub-blocks up to and including the zero-length terminator.
void skipSubBlocks(ByteStream& in);

}  // namespace qv
