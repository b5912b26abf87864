#include "formats/text/canvas_file.h"

#include <cctype>
#include <vector>

#include "formats/sauce/sauce_record.h"
#include "formats/text/adf_decoder.h"
#include "formats/text/idf_decoder.h"
#include "formats/text/tnd_decoder.h"
#include "formats/text/xbin_decoder.h"

namespace qv {

namespace {

// The largest file read at once: far above any real picture, and a bound on memory.
constexpr int64_t kMaxCanvasFileBytes = int64_t{64} << 20;

}  // namespace

bool readCanvasFile(const std::string& path, CanvasFormat format, CanvasPicture* out,
                    std::string* error, uint32_t maxRows) {
    File file;
    if (!file.open(path, File::Mode::Read)) {
        *error = "the file cannot be opened";
        return false;
    }
    const SauceRecord sauce = readSauce(file);
    const int64_t end = sauce.present ? sauce.dataEnd : file.length();
    if (end < 0 || end > kMaxCanvasFileBytes) {
        *error = "larger than the 64 MB read at once";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!readWholeFile(file, &bytes, static_cast<size_t>(end))) {
        *error = "the file cannot be read";
        return false;
    }
    switch (format) {
        case CanvasFormat::XBin:
            return decodeXBin(bytes.data(), bytes.size(), out, error, maxRows);
        case CanvasFormat::Adf:
            return decodeAdf(bytes.data(), bytes.size(), out, error, maxRows);
        case CanvasFormat::Idf:
            return decodeIdf(bytes.data(), bytes.size(), out, error, maxRows);
        case CanvasFormat::Tundra: {
            // The record's width, else 80.
            const bool hasWidth = sauce.present && sauce.dataType == kSauceCharacter &&
                                  sauce.fileType == kSauceTundra && sauce.tInfo[0] != 0;
            return decodeTnd(bytes.data(), bytes.size(), hasWidth ? sauce.tInfo[0] : 80, out, error,
                             maxRows);
        }
        case CanvasFormat::None:
            break;
    }
    *error = "not a picture of a known kind";
    return false;
}

void applyCanvasLook(Video& video, const CanvasPicture& pic) {
    video.setEightPixelCells(true);
    const size_t bankBytes = size_t(pic.fontHeight) * 256;
    if (pic.fontHeight >= 1 && pic.fontHeight <= 32 && pic.font.size() >= bankBytes) {
        video.biosLoadUserFont(pic.font.data(), pic.fontHeight, 0);
        // A 512-character font: its second half into the second bank, which cells with
        // attribute bit 3 set then draw from.
        if (pic.fontChars == 512 && pic.font.size() >= bankBytes * 2) {
            video.biosLoadUserFont(pic.font.data() + bankBytes, pic.fontHeight, 1);
            video.biosSelectCharacterMaps(0, 1);
        }
    }
    if (pic.hasPalette) {
        for (int i = 0; i < 16; ++i)
            video.setDacRegister(video.attributePalette(i), pic.palette[i * 3],
                                 pic.palette[i * 3 + 1], pic.palette[i * 3 + 2]);
    }
    if (pic.iceColors) video.biosSetBlink(false);
    // Like the attribute colours, colours of the cells' own show as the file has them.
    video.setOwnColorLook(OwnColorLook::AsChosen);
}

}  // namespace qv
