#include "formats/picture/bmp/bmp_decoder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "formats/picture/bmp/bmp_reader.h"
#include "formats/picture/bmp/bmp_records.h"
#include "formats/picture/pixel_rows.h"
#include "formats/view_result.h"

namespace qv {

namespace {

// What the headers say about the picture.
struct BmpInfo {
    uint16_t width = 0;
    uint16_t height = 0;
    bool topDown = false;
    uint16_t bitCount = 0;
    uint16_t compression = kBmpRgb;
    uint32_t headerSize = 0;
    uint32_t colorsUsed = 0;
    int paletteEntryBytes = 4;
    bool masked = false;  // bit fields read through their masks
    uint32_t masks[3] = {};
};

// The Windows info headers of 40, 52 and 56 bytes and the later ones of 108 and 124 begin
// with the same 40 bytes; the 2.x headers of 16 to 64 bytes have the first fields of those
// 40 and read as 0 where they stop.
bool isInfoHeader(uint32_t size) {
    return (size >= 16 && size <= 64) || size == kBmpV4HeaderSize || size == kBmpV5HeaderSize;
}
bool isWindowsHeader(uint32_t size) {
    return size == kBmpInfoHeaderSize || size == 52 || size == 56 || size == kBmpV4HeaderSize ||
           size == kBmpV5HeaderSize;
}

// Reads the info or core header; empty, or why the picture cannot be read.
std::string readHeaders(ByteStream& in, BmpInfo* info) {
    in.seekStart(kBmpFileHeaderSize);
    const uint32_t size = in.u32();
    info->headerSize = size;
    if (size == kBmpCoreHeaderSize) {
        info->width = in.u16();
        info->height = in.u16();
        in.u16();  // planes
        info->bitCount = in.u16();
        info->paletteEntryBytes = 3;
        return in.eof() ? "the file ends inside its header" : "";
    }
    if (!isInfoHeader(size))
        return "a header of " + std::to_string(size) + " bytes is no bitmap header";
    // The fields the header holds; those past a short 2.x header read as 0.
    uint8_t header[kBmpInfoHeaderSize] = {};
    const size_t n = std::min<size_t>(size, sizeof header) - 4;
    if (in.read(header + 4, n) != n) return "the file ends inside its header";
    const auto width = static_cast<int32_t>(le32(header + 4));
    const auto rawHeight = static_cast<int32_t>(le32(header + 8));
    const uint32_t compression = le32(header + 16);
    if (width < 0) return "a negative width";
    // A negative height stores the rows top-down.
    info->topDown = rawHeight < 0;
    const int64_t height = info->topDown ? -static_cast<int64_t>(rawHeight) : int64_t{rawHeight};
    // Sizes and kinds past what the reader's fields hold are refused, never cut to fit: a
    // width of 65,540 is not a picture 4 pixels wide.
    if (width > 0xFFFF || height > 0xFFFF)
        return "a size of " + std::to_string(width) + " x " + std::to_string(height) +
               " is more than 65,535 pixels a side";
    if (compression > 0xFFFF) return "compression " + std::to_string(compression) + " is unknown";
    info->width = static_cast<uint16_t>(width);
    info->height = static_cast<uint16_t>(height);
    info->bitCount = le16(header + 14);
    info->compression = static_cast<uint16_t>(compression);
    info->colorsUsed = n + 4 >= 36 ? le32(header + 32) : 0;
    // In the 2.x headers compression 3 is a Huffman code and 4 a 24-bit run length: neither
    // is read.
    if (!isWindowsHeader(size) && info->compression > kBmpRle4)
        return "compression " + std::to_string(compression) + " of a 2.x header is not read";
    return "";
}

// Bit-field pictures (BITFIELDS, or ALPHABITFIELDS whose alpha mask is not shown) whose
// masks describe a layout a direct-colour mode shows as it is are read as uncompressed
// ones; any other masks are read through the masks in a 24-bit mode. The masks follow the
// 40-byte header or lie inside the later headers, at file offset 54 in both cases.
void resolveBitFields(ByteStream& in, BmpInfo* info, PixelType* sixteenBitType) {
    if (info->compression != kBmpBitFields && info->compression != kBmpAlphaBitFields) return;
    uint32_t masks[3] = {};
    const int64_t back = in.tell();
    in.seekStart(kBmpFileHeaderSize + kBmpInfoHeaderSize);
    for (uint32_t& mask : masks) mask = in.u32();
    const bool read = !in.eof();
    in.seekStart(back);
    if (!read) return;
    info->compression = kBmpBitFields;
    const auto is = [&](uint32_t r, uint32_t g, uint32_t b) {
        return masks[0] == r && masks[1] == g && masks[2] == b;
    };
    if (info->bitCount == 32 && is(0xFF0000, 0xFF00, 0xFF)) info->compression = kBmpRgb;
    if (info->bitCount == 16 && is(0x7C00, 0x3E0, 0x1F)) info->compression = kBmpRgb;
    if (info->bitCount == 16 && is(0xF800, 0x7E0, 0x1F)) {
        info->compression = kBmpRgb;
        *sixteenBitType = kPixelDirect16;
    }
    if (info->compression == kBmpRgb) return;
    info->masked = info->bitCount == 16 || info->bitCount == 24 || info->bitCount == 32;
    std::copy(masks, masks + 3, info->masks);
}

// The mode's pixel type: every picture of at most 8 bits is one byte per pixel; 32 bits are
// shown without their fourth byte; 16 bits keep their 5:5:5 (or 5:6:5) layout; other bit
// fields become 24 bits. Any other depth has no mode (a depth of 15 would otherwise pick
// the 15-bit modes, whose rows are twice as long as the rows the reader makes for it).
PixelType pixelTypeFor(const BmpInfo& info, PixelType sixteenBitType) {
    if (info.masked) return kPixelDirect24;
    switch (info.bitCount) {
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

// Where the colour table starts: after the header, and after the masks that follow a
// 40-byte header.
int64_t tableStart(const BmpInfo& info) {
    int64_t start = kBmpFileHeaderSize + info.headerSize;
    if (info.headerSize == kBmpInfoHeaderSize && info.compression == kBmpBitFields) start += 12;
    if (info.headerSize == kBmpInfoHeaderSize && info.compression == kBmpAlphaBitFields) {
        start += 16;
    }
    return start;
}

// The colour table of a picture of at most 8 bits: biClrUsed entries when that is given
// (2^bits otherwise, 256 at most), but no more than fit before the pixels when the pixel
// offset lies beyond the table's start. Entries are stored blue, green, red (and one unused
// byte outside the core header) and come out as red, green, blue. Returns where the
// pixels start: the pixel offset, or the end of the table when the offset points into the
// header or the table.
int readPalette(ByteStream& in, const BmpInfo& info, uint32_t pixelOffset,
                std::vector<uint8_t>* palette, int64_t* pixelStart) {
    const int64_t start = tableStart(info);
    const auto entryBytes = static_cast<size_t>(info.paletteEntryBytes);
    int64_t count = 0;
    if (info.bitCount <= 8) {
        count = info.colorsUsed != 0 ? std::min<uint32_t>(info.colorsUsed, 256)
                                     : int64_t{1} << info.bitCount;
        if (pixelOffset > start) {
            count = std::min<int64_t>(count, (pixelOffset - start) / info.paletteEntryBytes);
        }
    }
    const int64_t tableEnd = start + count * info.paletteEntryBytes;
    *pixelStart = pixelOffset >= tableEnd ? pixelOffset : tableEnd;
    if (count <= 0) return kViewOk;
    in.seekStart(start);
    palette->assign(static_cast<size_t>(count) * 3, 0);
    uint8_t entry[4];
    for (int64_t i = 0; i < count; ++i) {
        if (in.read(entry, entryBytes) != entryBytes) return kViewReadFailed;
        (*palette)[3 * i] = entry[2];
        (*palette)[3 * i + 1] = entry[1];
        (*palette)[3 * i + 2] = entry[0];
    }
    return kViewOk;
}

}  // namespace

Result decodeBmp(ByteStream& in, PictureSink& sink) {
    // "BM"
    if (in.u16() != 0x4D42) return {kViewReadFailed, "no bitmap signature"};
    in.u32();  // the file's size
    in.u32();  // two reserved words
    const uint32_t pixelOffset = in.u32();
    BmpInfo info;
    std::string reason = in.eof() ? "the file ends inside its header" : readHeaders(in, &info);
    if (!reason.empty()) return {kViewReadFailed, reason};
    PixelType sixteenBitType = kPixelDirect15;
    std::vector<uint8_t> palette;
    int64_t pixelStart = 0;
    if (readPalette(in, info, pixelOffset, &palette, &pixelStart) != kViewOk)
        return {kViewReadFailed, "the colour table is cut short"};
    resolveBitFields(in, &info, &sixteenBitType);
    in.seekStart(pixelStart);

    const bool rgb = info.masked || info.bitCount == 24 || info.bitCount == 32;
    const int outBytes = rgb ? 3 : info.bitCount == 16 ? 2 : 1;
    std::vector<uint8_t> row(static_cast<size_t>(info.width) * outBytes + 4, 0);
    BmpRowReader reader(in, info.compression, info.bitCount);
    if (info.masked) reader.useMasks(info.masks);
    reader.start();
    if (const int result = sink.open(info.width, info.height, pixelTypeFor(info, sixteenBitType));
        result != kViewOk) {
        return result;
    }
    if (!palette.empty()) sink.setPalette(palette.data(), static_cast<int>(palette.size() / 3));
    for (int r = 0; r < info.height; ++r) {
        reader.readRow(row.data(), info.width);
        if (rgb) swapRedBlue(row.data(), info.width);
        const int line = info.topDown ? r : info.height - 1 - r;
        sink.putRow(row.data(), info.width, 0, line);
        if (sink.stopRequested(false)) break;
    }
    sink.finish();
    return kViewOk;
}

bool hasBmpSignature(const uint8_t* head, size_t count) {
    // "BM" alone is common in text; the header size behind it must be one of the bitmap
    // headers.
    if (count < 18 || head[0] != 'B' || head[1] != 'M') return false;
    const uint32_t size = le32(head + 14);
    return size == 12 || (size >= 16 && size <= 64) || size == 108 || size == 124;
}

}  // namespace qv
