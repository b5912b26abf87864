#include "formats/picture/pcx/pcx_decoder.h"

#include <string>
#include <vector>

#include "formats/picture/pcx/pcx_reader.h"
#include "formats/picture/pixel_rows.h"
#include "formats/view_result.h"

namespace qv {

namespace {

constexpr int kPaletteBytes = 768;

// The colours of the picture: black and white for one bit in one plane, the header's 16
// entries for other depths below 8 bits per plane, the 256 entries at the end of the file
// for 8 bits in one plane, none otherwise.
std::vector<uint8_t> readPalette(ByteStream& in, const PCXHEADER& header) {
    const int bits = header.bits();
    const int planes = header.planes();
    if (bits == 1 && planes == 1) return {0, 0, 0, 255, 255, 255};
    if (bits < 8) return std::vector<uint8_t>(header.palette16, header.palette16 + 48);
    if (bits != 8 || planes != 1) return {};
    // The marker byte before the entries is not checked. A file too short to hold the
    // entries after its header has none.
    const int64_t length = in.length();
    if (length < int64_t{PCXHEADER::kBytes} + kPaletteBytes) return {};
    std::vector<uint8_t> palette(kPaletteBytes);
    in.seekStart(length - kPaletteBytes);
    if (in.read(palette.data(), palette.size()) != palette.size()) return {};
    return palette;
}

// The mode's pixel type. Depths below 8 bits whose planes the reader combines into one
// byte, and 8 bits in one plane, are palette pictures; 8 bits in three planes are direct
// colour. Depths the reader cannot decode have no mode.
PixelType pixelTypeFor(int bits, int planes) {
    if (planes < 1) return 0;
    if ((bits == 1 || bits == 2 || bits == 4) && bits * planes <= 8) return kPixelPalette;
    if (bits == 8) return planes == 3 ? kPixelDirect24 : kPixelPalette;
    return 0;
}

}  // namespace

Result decodePcx(ByteStream& in, PictureSink& sink) {
    PCXHEADER header;
    if (!readPcxHeader(in, &header) || header.format != 10)
        return {kViewReadFailed, "no PCX header"};
    const std::vector<uint8_t> palette = readPalette(in, header);
    // A window whose far edge comes before its near one is refused, not wrapped round to a
    // picture 65,000 pixels wide.
    const int width = header.width();
    const int height = header.height();
    if (width < 1 || height < 1)
        return {kViewReadFailed, "the picture's window ends before it starts"};
    const int bits = header.bits();
    const int planes = header.planes();
    const PixelType type = pixelTypeFor(bits, planes);
    if (type == 0) {
        return {kViewModeNotSupported, std::to_string(bits) + " bits in " + std::to_string(planes) +
                                           " planes are not read"};
    }

    const int bytesPerPixel = (bits * planes + 7) / 8;
    std::vector<uint8_t> row(static_cast<size_t>(bytesPerPixel) * width + 4, 0);
    if (const int result = sink.open(width, height, type); result != kViewOk) return result;
    // Palette pictures without colours of their own are shown in grey levels.
    if (type == kPixelPalette) {
        if (palette.empty()) {
            sink.setPalette(greyRampPalette(), 256);
        } else {
            sink.setPalette(palette.data(), static_cast<int>(palette.size() / 3));
        }
    }
    PcxRowReader reader(in, header);
    reader.start();
    for (int r = 0; r < height; ++r) {
        if (reader.readRow(row.data(), width) != PcxRowReader::kOk) break;
        if (type == kPixelDirect24) swapRedBlue(row.data(), width);
        sink.putRow(row.data(), width, 0, r);
        if (sink.stopRequested(false)) break;
    }
    sink.finish();
    return kViewOk;
}

bool hasPcxSignature(const uint8_t* head, size_t count) {
    // Manufacturer 10, a known version, run-length coding, a known depth.
    return count >= 4 && head[0] == 10 && (head[1] <= 5 && head[1] != 1) && head[2] == 1 &&
           (head[3] == 1 || head[3] == 2 || head[3] == 4 || head[3] == 8);
}

}  // namespace qv
