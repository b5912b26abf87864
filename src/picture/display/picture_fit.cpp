#include "picture/display/picture_fit.h"

#include <algorithm>

#include "picture/display/picture_display.h"

namespace qv {

namespace {

// How well a listed mode shows a scaled picture: larger first, then direct colour (24 bits
// before 16 and 15), 256 colours last.
uint64_t modeRank(const ModeDescriptor& d) {
    const uint64_t area = uint64_t{d.width} * d.height;
    const int colour = d.bitsPerPixel == 24 ? 3 : d.bitsPerPixel == 16 ? (d.colours ? 1 : 2) : 0;
    return area * 4 + static_cast<uint64_t>(colour);
}

// The largest mode the card lists, direct colour preferred; 0 when it lists none.
uint16_t largestMode(const Program& p, bool direct) {
    const ModeDescriptor* best = nullptr;
    for (int i = 0; i < kPictureModeCount; ++i) {
        const ModeDescriptor& d = modeDescriptors()[i];
        if ((d.bitsPerPixel != 8) != direct) continue;
        const auto& list = p.vesaModeList;
        if (d.mode != 0x13 && std::find(list.begin(), list.end(), d.mode) == list.end()) continue;
        if (!best || modeRank(d) > modeRank(*best)) best = &d;
    }
    return best ? best->mode : 0;
}

// No mode holds the picture: the largest mode shows it reduced, each square of pixels
// averaged, in direct colour when the card has it. A card with 256-colour modes only shows
// palette pictures with one pixel of each square.
PictureFit fitScaled(const Program& p, int width, int height, PixelType type) {
    PictureFit fit;
    if (type != kPixelPalette && type != kPixelDirect15 && type != kPixelDirect16 &&
        type != kPixelDirect24) {
        fit.result = kViewModeNotSupported;
        return fit;
    }
    fit.mode = largestMode(p, true);
    if (fit.mode == 0 && type == kPixelPalette) fit.mode = largestMode(p, false);
    if (fit.mode == 0) {
        fit.result = kViewModeNotSupported;
        return fit;
    }
    const ModeDescriptor& d = findModeDescriptor(fit.mode);
    fit.reduced = true;
    fit.scale = std::max({1, (width + d.width - 1) / d.width, (height + d.height - 1) / d.height});
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kLargestScaledPixels) {
        fit.result = kViewOutOfMemory;
    }
    return fit;
}

}  // namespace

PictureFit fitPicture(const Program& p, int width, int height, PixelType type) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    PictureFit fit;
    if (width <= 0xFFFF && height <= 0xFFFF) {
        fit.mode =
            chooseVideoMode(p, static_cast<uint16_t>(width), static_cast<uint16_t>(height), type);
    }
    return fit.mode != 0 ? fit : fitScaled(p, width, height, type);
}

void pixelsToRgb(PixelType type, const uint8_t* pixels, int count, const uint32_t* palette,
                 uint32_t* out) {
    switch (type) {
        case kPixelDirect24:
            for (int i = 0; i < count; ++i, pixels += 3)
                out[i] = rgbWord(pixels[2], pixels[1], pixels[0]);
            break;
        case kPixelDirect15:
        case kPixelDirect16:
            for (int i = 0; i < count; ++i, pixels += 2) {
                const uint32_t v = pixels[0] | (pixels[1] << 8);
                out[i] =
                    type == kPixelDirect15
                        ? rgbWord(fiveTo8((v >> 10) & 31), fiveTo8((v >> 5) & 31), fiveTo8(v & 31))
                        : rgbWord(fiveTo8(v >> 11), sixTo8((v >> 5) & 63), fiveTo8(v & 31));
            }
            break;
        default:
            for (int i = 0; i < count; ++i) out[i] = palette[pixels[i]];
            break;
    }
}

}  // namespace qv
