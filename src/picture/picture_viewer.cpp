/*
 * Picks the reader for a picture file from its extension and its first 32 bytes.
 * viewPictureOfFormat reads those bytes once. It uses the named reader when they carry that
 * format's signature or no known signature. Otherwise it uses the first format in
 * sniffPictureFormat's order that matches. Jpeg and Unknown both end in viewJpeg.
 */
#include "picture/picture_viewer.h"

#include <cstring>

#include "picture/bmp/bmp_viewer.h"
#include "picture/display/picture_stream.h"
#include "picture/gif/gif_viewer.h"
#include "picture/jpeg/jpeg_viewer.h"
#include "picture/pcx/pcx_viewer.h"
#include "picture/png/png_viewer.h"

namespace qv {

namespace {

constexpr size_t kHeadBytes = 32;

// Reads four bytes as a little-endian number; the top byte is widened before its shift of 24.
uint32_t le32(const uint8_t* b) {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

bool carries(PictureFormat format, const uint8_t* head, size_t n) {
    switch (format) {
        case PictureFormat::Gif:
            return n >= 6 &&
                   (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0);
        case PictureFormat::Jpeg:
            return n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
        case PictureFormat::Png:
            return hasPngSignature(head, n);
        case PictureFormat::Bmp: {
            // "BM" alone is common in text; the header size behind it must be one of the
            // bitmap headers.
            if (n < 18 || head[0] != 'B' || head[1] != 'M') return false;
            // The header size sits at offset 14; for example 40 passes as within 16 to 64, while
            // 100 fails.
            const uint32_t size = le32(head + 14);
            return size == 12 || (size >= 16 && size <= 64) || size == 108 || size == 124;
        }
        case PictureFormat::Pcx:
            // Manufacturer 10, a known version, run-length encoding, a known depth.
            return n >= 4 && head[0] == 10 && (head[1] <= 5 && head[1] != 1) && head[2] == 1 &&
                   (head[3] == 1 || head[3] == 2 || head[3] == 4 || head[3] == 8);
        case PictureFormat::Unknown:
            break;
    }
    return false;
}

int viewAs(Program& p, const std::string& fileName, PictureFormat format) {
    switch (format) {
        case PictureFormat::Gif:
            return viewGif(p, fileName);
        case PictureFormat::Bmp:
            return viewBmp(p, fileName);
        case PictureFormat::Pcx:
            return viewPcx(p, fileName);
        case PictureFormat::Png:
            return viewPng(p, fileName);
        case PictureFormat::Jpeg:
        case PictureFormat::Unknown:
            break;
    }
    return viewJpeg(p, fileName);
}

}  // namespace

PictureFormat pictureFormatOfExtension(const std::string& ext) {
    if (ext == ".GIF") return PictureFormat::Gif;
    if (ext == ".BMP") return PictureFormat::Bmp;
    if (ext == ".PCX") return PictureFormat::Pcx;
    if (ext == ".PNG") return PictureFormat::Png;
    if (ext == ".JPG" || ext == ".JPEG") return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

PictureFormat sniffPictureFormat(const uint8_t* head, size_t count) {
    // The first format that matches wins, so this order decides when the bytes match several.
    for (PictureFormat format : {PictureFormat::Gif, PictureFormat::Jpeg, PictureFormat::Png,
                                 PictureFormat::Bmp, PictureFormat::Pcx}) {
        if (carries(format, head, count)) return format;
    }
    return PictureFormat::Unknown;
}

int viewPictureOfFormat(Program& p, const std::string& fileName, PictureFormat named) {
    PictureStream in;
    // When the file cannot be opened, the named reader still runs and opens the file itself.
    if (!in.open(p.currentDirectory + fileName)) return viewAs(p, fileName, named);
    // Zeroed so that a short file leaves the unread bytes at 0; each check still tests n before
    // looking.
    uint8_t head[kHeadBytes] = {};
    const size_t n = in.read(head, sizeof head);
    in.close();
    // A file matching its extension is not sniffed, even when another format would also match.
    if (carries(named, head, n)) return viewAs(p, fileName, named);
    const PictureFormat sniffed = sniffPictureFormat(head, n);
    return viewAs(p, fileName, sniffed != PictureFormat::Unknown ? sniffed : named);
}

}  // namespace qv
