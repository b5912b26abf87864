// The picture modes of the card and how a picture meets them: the mode table, the smallest
// mode that holds a picture at its own size, or, when none does, the largest mode the card
// offers (direct colour first) with the picture reduced by the smallest whole factor that
// makes it fit. The viewer's screen and the export's image both follow this choice, so that
// the export shows what the viewer shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/pixel_type.h"
#include "formats/view_result.h"
#include "machine/renderer.h"
#include "screen/machine_state.h"

namespace qv {

struct ModeDescriptor {
    uint16_t mode = 0;
    uint16_t height = 0;
    uint16_t width = 0;
    uint16_t bitsPerPixel = 0;
    uint16_t planes = 0;
    uint32_t colours = 0;
};

constexpr int kPictureModeCount = 21;
// The 21 picture modes and one all-zero row for a mode that is not in the table.
const std::array<ModeDescriptor, kPictureModeCount + 1>& modeDescriptors();
// The row for a mode, or the all-zero row.
const ModeDescriptor& findModeDescriptor(uint16_t mode);

// The smallest picture mode that fits w x h with this pixel type and that the card lists;
// 0 when none does.
uint16_t chooseVideoMode(const MachineState& p, uint16_t width, uint16_t height, PixelType type);

struct PictureFit {
    int result = kViewOk;  // kViewModeNotSupported or kViewOutOfMemory when it cannot be shown
    uint16_t mode = 0;
    int scale = 1;         // 1 at its own size, n when every n x n pixels become one
    bool reduced = false;  // in the largest mode because no other holds it (scale may be 1)
};

// Pictures larger than this (a 6000 x 5000 photograph still fits) are not kept whole for
// scaling: four bytes a pixel.
constexpr uint64_t kLargestScaledPixels = uint64_t{1} << 25;

PictureFit fitPicture(const MachineState& p, int width, int height, PixelType type);
// Why a picture past kLargestScaledPixels is refused (fitPicture's kViewOutOfMemory), in
// words that name the limit.
std::string pictureTooLargeReason(int width, int height);

inline uint32_t rgbWord(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 16) | (g << 8) | b;
}

// Bytes a pixel of the type takes in a row.
inline int pixelBytes(PixelType type) {
    return type == kPixelDirect24 ? 3 : type == kPixelPalette ? 1 : 2;
}
// Cuts a row of count pixels at x on row y to the columns 0..width-1 of rows 0..height-1,
// moving pixels past the part cut off on the left; false when nothing of it is left.
bool clipPictureRow(PixelType type, int width, int height, const uint8_t*& pixels, int& count,
                    int& x, int y);

// count pixels of a picture row in its own pixel type (palette indices looked up in
// palette) to 0xRRGGBB words.
void pixelsToRgb(PixelType type, const uint8_t* pixels, int count, const uint32_t* palette,
                 uint32_t* out);

}  // namespace qv
