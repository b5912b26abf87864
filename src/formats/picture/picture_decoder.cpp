/*
 * Chooses and runs a picture decoder. decodePictureFile reads up to 32 leading bytes, rewinds, and
 * has pictureFormatOf weigh the extension's format against the signatures that carries tests.
 * decodePicture then dispatches, sending Jpeg and Unknown alike to the JPEG decoder.
 */
#include "formats/picture/picture_decoder.h"

#include <cstring>

#include "formats/little_endian.h"
#include "formats/picture/bmp/bmp_decoder.h"
#include "formats/picture/gif/gif_file.h"
#include "formats/picture/jpeg/jpeg_decoder.h"
#include "formats/picture/pcx/pcx_decoder.h"
#include "formats/picture/png/png_decoder.h"
#include "formats/view_result.h"

namespace qv {

namespace {

// Enough for the longest test in carries, which is the BMP header size at bytes 14 to 17.
constexpr size_t kHeadBytes = 32;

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
            const uint32_t size = le32(head + 14);
            // 12 is the core header and 108 and 124 are the V4 and V5 headers; the 16 to 64 range
            // takes in 40, the usual info header.
            return size == 12 || (size >= 16 && size <= 64) || size == 108 || size == 124;
        }
        case PictureFormat::Pcx:
            // Manufacturer 10, a known version, run-length encoding, a known depth.
            return n >= 4 && head[0] == 10 && (head[1] <= 5 && head[1] != 1) && head[2] == 1 &&
                   (head[3] == 1 || head[3] == 2 || head[3] == 4 || head[3] == 8);
        // Unknown has no signature, so a file whose extension names no format always falls through
        // to sniffing.
        case PictureFormat::Unknown:
            break;
    }
    return false;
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
    // The first match wins. The five signatures start with different first bytes, so at most one
    // can match.
    for (PictureFormat format : {PictureFormat::Gif, PictureFormat::Jpeg, PictureFormat::Png,
                                 PictureFormat::Bmp, PictureFormat::Pcx}) {
        if (carries(format, head, count)) return format;
    }
    return PictureFormat::Unknown;
}

PictureFormat pictureFormatOf(PictureFormat named, const uint8_t* head, size_t count) {
    // The named format is kept when its signature is present. A file named .GIF that starts FF D8
    // FF becomes Jpeg, and a file with no known signature keeps its name.
    if (carries(named, head, count)) return named;
    const PictureFormat sniffed = sniffPictureFormat(head, count);
    return sniffed != PictureFormat::Unknown ? sniffed : named;
}

int decodePicture(PictureFormat format, ByteStream& in, PictureSink& sink, std::string* reason) {
    switch (format) {
        case PictureFormat::Gif:
            return decodeGif(in, sink, reason);
        case PictureFormat::Bmp:
            return decodeBmp(in, sink, reason);
        case PictureFormat::Pcx:
            return decodePcx(in, sink, reason);
        case PictureFormat::Png:
            return decodePng(in, sink, reason);
        case PictureFormat::Jpeg:
        // Unknown, an unrecognised extension on a file with no known signature, is handed to the
        // JPEG decoder as well.
        case PictureFormat::Unknown:
            break;
    }
    return decodeJpeg(in, sink, reason);
}

int decodePictureFile(ByteStream& in, PictureFormat named, PictureSink& sink, std::string* reason) {
    uint8_t head[kHeadBytes] = {};
    // A file shorter than 32 bytes gives n below 32. Every test in carries checks n first, so the
    // zeroed tail is never read as signature bytes.
    const size_t n = in.read(head, sizeof head);
    // Rewound because each decoder reads from the stream's start.
    in.seekStart(0);
    return decodePicture(pictureFormatOf(named, head, n), in, sink, reason);
}

}  // namespace qv
