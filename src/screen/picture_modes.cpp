#include "screen/picture_modes.h"

#include <algorithm>
#include <vector>

#include "machine/video_tables.h"

namespace qv {

namespace {

constexpr uint16_t kMode13h = 0x13;

// Mode 13h, then the card's graphics modes by colour depth (8, 15, 16 and 24 bits), each
// depth smallest first; a 15-bit mode takes two bytes a pixel like a 16-bit one. The last
// row stays all zero.
std::array<ModeDescriptor, kPictureModeCount + 1> buildDescriptors() {
    std::array<ModeDescriptor, kPictureModeCount + 1> table{};
    table[0] = {kMode13h, 200, 320, 8, 1, 256};
    size_t next = 1;
    for (const int bits : {8, 15, 16, 24}) {
        const uint32_t colours = bits == 8 ? 256 : bits == 15 ? 32768 : 0;
        for (const VesaMode& m : kVesaModes) {
            if (m.text || m.bits != bits) continue;
            table.at(next++) = {.mode = m.number,
                                .height = m.height,
                                .width = m.width,
                                .bitsPerPixel = static_cast<uint16_t>(bits == 15 ? 16 : bits),
                                .planes = 1,
                                .colours = colours};
        }
    }
    return table;
}

struct Size {
    uint16_t width, height, mode;
};

// 8, 15, 16 or 24: a 15-bit mode is told from a 16-bit one by its colour count.
int colourDepth(const ModeDescriptor& d) {
    return d.bitsPerPixel == 16 && d.colours != 0 ? 15 : d.bitsPerPixel;
}

// The picture modes of one colour depth as sizes, smallest first.
std::vector<Size> sizesOfDepth(int bits) {
    std::vector<Size> sizes;
    for (int i = 0; i < kPictureModeCount; ++i) {
        const ModeDescriptor& d = modeDescriptors()[i];
        if (colourDepth(d) == bits) sizes.push_back({d.width, d.height, d.mode});
    }
    return sizes;
}

// The smallest 15-bit mode takes pictures only up to 300 pixels wide, not 320.
std::vector<Size> fifteenBitSizes() {
    std::vector<Size> sizes = sizesOfDepth(15);
    sizes.front().width = 300;
    return sizes;
}

// The first size that holds the picture, none wider than widest; 0 when none does.
uint16_t firstFit(const std::vector<Size>& sizes, uint16_t w, uint16_t h,
                  uint16_t widest = 0xFFFF) {
    for (const Size& s : sizes) {
        if (s.width > widest) break;
        if (w <= s.width && h <= s.height) return s.mode;
    }
    return 0;
}

uint16_t modeForSize(uint16_t w, uint16_t h, PixelType type) {
    static const std::vector<Size> kPalette = sizesOfDepth(8);
    static const std::vector<Size> kDirect15 = fifteenBitSizes();
    static const std::vector<Size> kDirect16 = sizesOfDepth(16);
    static const std::vector<Size> kDirect24 = sizesOfDepth(24);
    switch (type) {
        case 2:
        case 6:
        case 7:
        case 8:
        case 10:
            // A picture up to 640 wide never moves on to the 800 x 600 mode.
            return firstFit(kPalette, w, h, w <= 640 ? 640 : 0xFFFF);
        case 15:
            return firstFit(kDirect15, w, h);
        case 16:
            return firstFit(kDirect16, w, h);
        case 24:
            return firstFit(kDirect24, w, h);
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
uint16_t largestMode(const MachineState& p, bool direct) {
    const ModeDescriptor* best = nullptr;
    for (int i = 0; i < kPictureModeCount; ++i) {
        const ModeDescriptor& d = modeDescriptors()[i];
        if ((d.bitsPerPixel != 8) != direct) continue;
        const auto& list = p.vesaModeList;
        if (d.mode != kMode13h && std::find(list.begin(), list.end(), d.mode) == list.end())
            continue;
        if (!best || modeRank(d) > modeRank(*best)) best = &d;
    }
    return best ? best->mode : 0;
}

// No mode holds the picture: the largest mode shows it reduced, each square of pixels
// averaged, in direct colour when the card has it. A card with 256-colour modes only shows
// palette pictures with one pixel of each square.
PictureFit fitScaled(const MachineState& p, int width, int height, PixelType type) {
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

std::string pictureTooLargeReason(int width, int height) {
    // Short enough for a notice on an 80-column screen after the file's name.
    return std::to_string(width) + " x " + std::to_string(height) + " is more than " +
           std::to_string(kLargestScaledPixels) + " pixels";
}

const std::array<ModeDescriptor, kPictureModeCount + 1>& modeDescriptors() {
    static const std::array<ModeDescriptor, kPictureModeCount + 1> kDescriptors =
        buildDescriptors();
    return kDescriptors;
}
const ModeDescriptor& findModeDescriptor(uint16_t mode) {
    const auto& descriptors = modeDescriptors();
    for (int i = 0; i < kPictureModeCount; ++i) {
        if (descriptors[i].mode == mode) return descriptors[i];
    }
    return descriptors[kPictureModeCount];
}

uint16_t chooseVideoMode(const MachineState& p, uint16_t width, uint16_t height, PixelType type) {
    const uint16_t mode = modeForSize(width, height, type);
    if (mode < 0x100) return mode;
    const auto& list = p.vesaModeList;
    return std::find(list.begin(), list.end(), mode) != list.end() ? mode : 0;
}

PictureFit fitPicture(const MachineState& p, int width, int height, PixelType type) {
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
                        : rgbWord(fiveTo8(v >> 11), dacTo8((v >> 5) & 63), fiveTo8(v & 31));
            }
            break;
        default:
            for (int i = 0; i < count; ++i) out[i] = palette[pixels[i]];
            break;
    }
}

}  // namespace qv
