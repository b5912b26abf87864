#include "screen/picture_modes.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::array<ModeDescriptor, kPictureModeCount + 1> kDescriptors = {{
    {0x13, 200, 320, 8, 1, 256},       {0x100, 400, 640, 8, 1, 256},
    {0x101, 480, 640, 8, 1, 256},      {0x103, 600, 800, 8, 1, 256},
    {0x105, 768, 1024, 8, 1, 256},     {0x107, 1024, 1280, 8, 1, 256},
    {0x10D, 200, 320, 16, 1, 32768},   {0x110, 480, 640, 16, 1, 32768},
    {0x113, 600, 800, 16, 1, 32768},   {0x116, 768, 1024, 16, 1, 32768},
    {0x119, 1024, 1280, 16, 1, 32768}, {0x10E, 200, 320, 16, 1, 0},
    {0x111, 480, 640, 16, 1, 0},       {0x114, 600, 800, 16, 1, 0},
    {0x117, 768, 1024, 16, 1, 0},      {0x11A, 1024, 1280, 16, 1, 0},
    {0x10F, 200, 320, 24, 1, 0},       {0x112, 480, 640, 24, 1, 0},
    {0x115, 600, 800, 24, 1, 0},       {0x118, 768, 1024, 24, 1, 0},
    {0x11B, 1024, 1280, 24, 1, 0},     {0, 0, 0, 0, 0, 0},
}};

struct Size {
    uint16_t width, height, mode;
};

// The first row the picture fits; 0 when none.
uint16_t firstFit(const Size* sizes, int n, uint16_t w, uint16_t h) {
    for (int i = 0; i < n; ++i) {
        if (w <= sizes[i].width && h <= sizes[i].height) return sizes[i].mode;
    }
    return 0;
}

uint16_t modeForSize(uint16_t w, uint16_t h, PixelType type) {
    switch (type) {
        case 2:
        case 6:
        case 7:
        case 8:
        case 10: {
            if (w <= 320 && h <= 200) return 0x13;
            // A picture up to 640 wide never moves on to the 800 x 600 mode.
            if (w <= 640) return h <= 400 ? 0x100 : h <= 480 ? 0x101 : 0;
            static const Size rest[] = {{800, 600, 0x103}, {1024, 768, 0x105}, {1280, 1024, 0x107}};
            return firstFit(rest, 3, w, h);
        }
        case 15: {
            static const Size s[] = {{300, 200, 0x10D},
                                     {640, 480, 0x110},
                                     {800, 600, 0x113},
                                     {1024, 768, 0x116},
                                     {1280, 1024, 0x119}};
            return firstFit(s, 5, w, h);
        }
        case 16: {
            static const Size s[] = {{320, 200, 0x10E},
                                     {640, 480, 0x111},
                                     {800, 600, 0x114},
                                     {1024, 768, 0x117},
                                     {1280, 1024, 0x11A}};
            return firstFit(s, 5, w, h);
        }
        case 24: {
            static const Size s[] = {{320, 200, 0x10F},
                                     {640, 480, 0x112},
                                     {800, 600, 0x115},
                                     {1024, 768, 0x118},
                                     {1280, 1024, 0x11B}};
            return firstFit(s, 5, w, h);
        }
        default:
            return 0;
    }
}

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

const std::array<ModeDescriptor, kPictureModeCount + 1>& modeDescriptors() {
    return kDescriptors;
}
const ModeDescriptor& findModeDescriptor(uint16_t mode) {
    for (int i = 0; i < kPictureModeCount; ++i) {
        if (kDescriptors[i].mode == mode) return kDescriptors[i];
    }
    return kDescriptors[kPictureModeCount];
}

uint16_t chooseVideoMode(const Program& p, uint16_t width, uint16_t height, PixelType type) {
    const uint16_t mode = modeForSize(width, height, type);
    if (mode < 0x100) return mode;
    const auto& list = p.vesaModeList;
    return std::find(list.begin(), list.end(), mode) != list.end() ? mode : 0;
}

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

bool clipPictureRow(PixelType type, int width, int height, const uint8_t*& pixels, int& count,
                    int& x, int y) {
    if (y < 0 || y >= height || x >= width || count <= 0) return false;
    if (x < 0) {
        if (count <= -x) return false;
        pixels += static_cast<size_t>(-x) * static_cast<size_t>(pixelBytes(type));
        count += x;
        x = 0;
    }
    count = std::min(count, width - x);
    return true;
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
