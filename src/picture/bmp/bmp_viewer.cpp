#include "picture/bmp/bmp_viewer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "frame/toolkit.h"
#include "picture/bmp/bmp_reader.h"
#include "picture/bmp/bmp_records.h"
#include "picture/display/picture_display.h"
#include "picture/display/picture_stream.h"

namespace qv {

static_assert(std::endian::native == std::endian::little);

namespace {

// What the headers say about the picture.
struct BmpInfo {
    uint16_t width = 0;
    uint16_t height = 0;
    bool topDown = false;
    uint16_t bitCount = 0;
    uint16_t compression = kBmpRgb;
    uint32_t headerSize = 0;
    int paletteEntryBytes = 4;
    PixelType pixelType = 0;
};

bool readHeaders(PictureStream& in, BmpInfo* info) {
    uint32_t size = 0;
    in.read(&size, 4);
    in.seek(sizeof(xBITMAPFILEHEADER));
    info->headerSize = size;
    if (size == kBmpCoreHeaderSize) {
        xBITMAPCOREHEADER core;
        if (in.read(&core, sizeof core) != sizeof core) return false;
        info->width = core.bcWidth;
        info->height = core.bcHeight;
        info->bitCount = core.bcBitCount;
        info->paletteEntryBytes = 3;
        return true;
    }
    if (size != kBmpInfoHeaderSize && size != kBmpV4HeaderSize && size != kBmpV5HeaderSize) {
        return false;
    }
    xBITMAPINFOHEADER header;
    if (in.read(&header, sizeof header) != sizeof header) return false;
    info->width = static_cast<uint16_t>(header.biWidth);
    // A negative height stores the rows top-down.
    info->topDown = header.biHeight < 0;
    info->height = static_cast<uint16_t>(info->topDown ? -static_cast<int64_t>(header.biHeight)
                                                       : header.biHeight);
    info->bitCount = header.biBitCount;
    info->compression = static_cast<uint16_t>(header.biCompression);
    return true;
}

// Bit-field pictures whose masks describe a layout a direct-colour mode shows as it is are
// read as uncompressed ones. The masks follow the 40-byte header or lie inside the later
// headers, at file offset 54 in both cases.
void resolveBitFields(PictureStream& in, BmpInfo* info, PixelType* sixteenBitType) {
    if (info->compression != kBmpBitFields) return;
    uint32_t masks[3] = {};
    const int64_t back = in.tell();
    in.seek(sizeof(xBITMAPFILEHEADER) + kBmpInfoHeaderSize);
    const bool read = in.read(masks, sizeof masks) == sizeof masks;
    in.seek(back);
    if (!read) return;
    const auto is = [&](uint32_t r, uint32_t g, uint32_t b) {
        return masks[0] == r && masks[1] == g && masks[2] == b;
    };
    if (info->bitCount == 32 && is(0xFF0000, 0xFF00, 0xFF)) info->compression = kBmpRgb;
    if (info->bitCount == 16 && is(0x7C00, 0x3E0, 0x1F)) info->compression = kBmpRgb;
    if (info->bitCount == 16 && is(0xF800, 0x7E0, 0x1F)) {
        info->compression = kBmpRgb;
        *sixteenBitType = kPixelDirect16;
    }
}

// The mode's pixel type: every picture of at most 8 bits is one byte per pixel; 32 bits are
// shown without their fourth byte; 16 bits keep their 5:5:5 (or 5:6:5) layout. Any other
// depth has no mode (a depth of 15 would otherwise pick the 15-bit modes, whose rows are
// twice as long as the rows the reader makes for it).
PixelType pixelTypeFor(uint16_t bitCount, PixelType sixteenBitType) {
    switch (bitCount) {
        case 1:
        case 4:
        case 8:
            return kPixelPalette;
        case 16:
            return sixteenBitType;
        case 24:
        case 32:
            return kPixelDirect24;
        default:
            return 0;
    }
}

// Reads 2^bitCount entries (computed in 16 bits), stored blue, green, red (and one unused
// byte in the info headers), as red, green, blue.
int readPalette(PictureStream& in, const BmpInfo& info, std::vector<uint8_t>* palette) {
    const int16_t count =
        info.bitCount < 16 ? static_cast<int16_t>(1u << info.bitCount) : static_cast<int16_t>(0);
    if (count <= 0) return kViewOk;
    in.seek(sizeof(xBITMAPFILEHEADER) + info.headerSize);
    palette->assign(static_cast<size_t>(count) * 3, 0);
    uint8_t entry[4];
    const auto entryBytes = static_cast<size_t>(info.paletteEntryBytes);
    for (int i = 0; i < count; ++i) {
        if (in.read(entry, entryBytes) != entryBytes) return kViewReadFailed;
        (*palette)[3 * i] = entry[2];
        (*palette)[3 * i + 1] = entry[1];
        (*palette)[3 * i + 2] = entry[0];
    }
    return kViewOk;
}

}  // namespace

int viewBmp(Program& p, const std::string& fileName) {
    PictureStream in;
    if (!in.open(p.currentDirectory + fileName)) return kViewOpenFailed;
    xBITMAPFILEHEADER fileHeader;
    if (in.read(&fileHeader, sizeof fileHeader) != sizeof fileHeader ||
        fileHeader.bfType != 0x4D42) {
        return kViewReadFailed;
    }
    BmpInfo info;
    if (!readHeaders(in, &info)) return kViewReadFailed;
    PixelType sixteenBitType = kPixelDirect15;
    resolveBitFields(in, &info, &sixteenBitType);
    std::vector<uint8_t> palette;
    if (readPalette(in, info, &palette) != kViewOk) return kViewReadFailed;
    in.seek(fileHeader.bfOffBits);

    const uint16_t mode =
        chooseVideoMode(p, info.width, info.height, pixelTypeFor(info.bitCount, sixteenBitType));
    if (mode == 0) return kViewModeNotSupported;

    const int outBytes = info.bitCount == 16 ? 2 : info.bitCount >= 24 ? 3 : 1;
    std::vector<uint8_t> row(static_cast<size_t>(info.width) * outBytes + 4, 0);
    BmpRowReader reader(in, info.compression, info.bitCount);
    reader.start();
    PictureDisplay display(p, mode);
    if (display.failed()) {
        reader.finish();
        return kViewModeNotSupported;
    }
    if (display.hasPalette() && !palette.empty()) {
        display.setPalette(palette.data(), static_cast<int>(palette.size() / 3));
    }
    const int x = display.centreX(info.width);
    const int y = display.centreY(info.height);
    const bool rgb = info.bitCount == 24 || info.bitCount == 32;
    for (int r = 0; r < info.height; ++r) {
        reader.readRow(row.data(), info.width);
        if (rgb) swapRedBlue(row.data(), info.width);
        const int line = info.topDown ? r : info.height - 1 - r;
        display.putRow(row.data(), info.width, x, y + line);
        if (keyWaiting(p) && waitKey(p) == kKeyEsc) {
            reader.finish();
            return kViewOk;
        }
    }
    flushKeys(p);
    waitAnyKey(p);
    reader.finish();
    return kViewOk;
}

}  // namespace qv
