#include "picture/display/picture_screen.h"

#include <algorithm>

namespace qv {

namespace {

// Pictures larger than this (a 6000 x 5000 photograph still fits) are not kept whole for
// scaling: four bytes a pixel.
constexpr uint64_t kLargestScaledPixels = uint64_t{1} << 25;

uint32_t rgbWord(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 16) | (g << 8) | b;
}
uint32_t fiveTo8(uint32_t v) {
    return (v << 3) | (v >> 2);
}
uint32_t sixTo8(uint32_t v) {
    return (v << 2) | (v >> 4);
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

}  // namespace

PictureScreen::~PictureScreen() {
    if (scale_ > 1 && !full_.pixels.empty()) {
        p_.fullPicture = std::make_shared<const RgbImage>(std::move(full_));
    }
}

int PictureScreen::open(int width, int height, PixelType type) {
    p_.fullPicture.reset();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    type_ = type;
    const uint16_t mode = width_ <= 0xFFFF && height_ <= 0xFFFF
                              ? chooseVideoMode(p_, static_cast<uint16_t>(width_),
                                                static_cast<uint16_t>(height_), type)
                              : 0;
    if (mode == 0) return openScaled(width_, height_, type);
    display_.emplace(p_, mode);
    if (display_->failed()) return kViewModeNotSupported;
    originX_ = display_->centreX(static_cast<uint16_t>(width_));
    originY_ = display_->centreY(static_cast<uint16_t>(height_));
    return kViewOk;
}

// No mode holds the picture: the largest mode shows it reduced by the smallest whole factor
// that makes it fit, each square of pixels averaged, in direct colour when the card has it.
// A card with 256-colour modes only shows palette pictures with one pixel of each square.
int PictureScreen::openScaled(int width, int height, PixelType type) {
    if (type != kPixelPalette && type != kPixelDirect15 && type != kPixelDirect16 &&
        type != kPixelDirect24) {
        return kViewModeNotSupported;
    }
    uint16_t mode = largestMode(p_, true);
    if (mode == 0 && type == kPixelPalette) mode = largestMode(p_, false);
    if (mode == 0) return kViewModeNotSupported;
    const ModeDescriptor& d = findModeDescriptor(mode);
    reduced_ = true;
    scale_ = std::max({1, (width + d.width - 1) / d.width, (height + d.height - 1) / d.height});
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kLargestScaledPixels) {
        return kViewOutOfMemory;
    }
    full_.width = width;
    full_.height = height;
    full_.pixels.assign(static_cast<size_t>(width) * height, 0);
    rowsSeen_.assign(static_cast<size_t>((height + scale_ - 1) / scale_), 0);
    rowRgb_.resize(static_cast<size_t>(width) + 1);
    display_.emplace(p_, mode);
    if (display_->failed()) return kViewModeNotSupported;
    const int outWidth = (width + scale_ - 1) / scale_;
    const int outHeight = (height + scale_ - 1) / scale_;
    out_.resize(static_cast<size_t>(outWidth) * 3 + 1);
    originX_ = display_->centreX(static_cast<uint16_t>(outWidth));
    originY_ = display_->centreY(static_cast<uint16_t>(outHeight));
    p_.pc.host().showingScale(scale_);
    return kViewOk;
}

void PictureScreen::setPalette(const uint8_t* rgb, int count) {
    if (!display_) return;
    if (!reduced_ || display_->hasPalette()) display_->setPalette(rgb, count);
    if (!reduced_) return;
    const int n = count == 0 ? 256 : std::clamp(count, 0, 256);
    for (int i = 0; i < n; ++i) palette_[i] = rgbWord(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

void PictureScreen::toRgb(const uint8_t* pixels, int count, uint32_t* out) const {
    switch (type_) {
        case kPixelDirect24:
            for (int i = 0; i < count; ++i, pixels += 3)
                out[i] = rgbWord(pixels[2], pixels[1], pixels[0]);
            break;
        case kPixelDirect15:
        case kPixelDirect16:
            for (int i = 0; i < count; ++i, pixels += 2) {
                const uint32_t v = pixels[0] | (pixels[1] << 8);
                out[i] =
                    type_ == kPixelDirect15
                        ? rgbWord(fiveTo8((v >> 10) & 31), fiveTo8((v >> 5) & 31), fiveTo8(v & 31))
                        : rgbWord(fiveTo8(v >> 11), sixTo8((v >> 5) & 63), fiveTo8(v & 31));
            }
            break;
        default:
            for (int i = 0; i < count; ++i) out[i] = palette_[pixels[i]];
            break;
    }
}

void PictureScreen::putRow(const uint8_t* pixels, int count, int x, int y) {
    if (!display_) return;
    if (!reduced_) {
        display_->putRow(pixels, count, originX_ + x, originY_ + y);
        return;
    }
    if (y < 0 || y >= height_ || x >= width_ || count <= 0) return;
    if (x < 0) {
        const int bytes = type_ == kPixelDirect24 ? 3 : type_ == kPixelPalette ? 1 : 2;
        if (count <= -x) return;
        pixels += static_cast<size_t>(-x) * bytes;
        count += x;
        x = 0;
    }
    count = std::min(count, width_ - x);
    toRgb(pixels, count, full_.pixels.data() + static_cast<size_t>(y) * width_ + x);
    const int band = y / scale_;
    const int bandRows = std::min(scale_, height_ - band * scale_);
    if (++rowsSeen_[band] >= bandRows) putBand(band);
}

void PictureScreen::finish() {
    if (!reduced_) return;
    for (size_t band = 0; band < rowsSeen_.size(); ++band) {
        const int bandRows = std::min(scale_, height_ - static_cast<int>(band) * scale_);
        if (rowsSeen_[band] > 0 && rowsSeen_[band] < bandRows) putBand(static_cast<int>(band));
    }
}

// One screen row from a band of scale_ picture rows: the average of each square in a
// direct-colour mode, its top-left pixel's palette index in a 256-colour mode.
void PictureScreen::putBand(int band) {
    const int top = band * scale_;
    const int rows = std::min(scale_, height_ - top);
    const int outWidth = (width_ + scale_ - 1) / scale_;
    const int bits = display_->descriptor().bitsPerPixel;
    const bool fifteen = bits == 16 && display_->descriptor().colours != 0;
    // The sums of each square, gathered row by row in the order the pixels lie in memory.
    sums_.assign(static_cast<size_t>(outWidth) * 3, 0);
    for (int y = top; y < top + rows; ++y) {
        const uint32_t* src = full_.pixels.data() + static_cast<size_t>(y) * width_;
        uint32_t* sum = sums_.data();
        for (int x = 0, k = 0; x < width_; ++x) {
            sum[0] += src[x] >> 16;
            sum[1] += (src[x] >> 8) & 255;
            sum[2] += src[x] & 255;
            if (++k == scale_) {
                k = 0;
                sum += 3;
            }
        }
    }
    for (int ox = 0; ox < outWidth; ++ox) {
        const int columns = std::min(scale_, width_ - ox * scale_);
        const uint32_t n = static_cast<uint32_t>(rows * columns);
        const uint32_t* sum = sums_.data() + static_cast<size_t>(ox) * 3;
        const uint32_t r = (sum[0] + n / 2) / n;
        const uint32_t g = (sum[1] + n / 2) / n;
        const uint32_t b = (sum[2] + n / 2) / n;
        if (bits == 24) {
            out_[3 * ox] = static_cast<uint8_t>(b);
            out_[3 * ox + 1] = static_cast<uint8_t>(g);
            out_[3 * ox + 2] = static_cast<uint8_t>(r);
        } else if (bits == 16) {
            const uint32_t word = fifteen ? ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)
                                          : ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
            out_[2 * ox] = static_cast<uint8_t>(word);
            out_[2 * ox + 1] = static_cast<uint8_t>(word >> 8);
        }
    }
    if (bits == 8) {
        // Without averaging the square's first pixel stands for it; its index is looked up
        // again from the colour it was given.
        for (int ox = 0; ox < outWidth; ++ox) {
            const uint32_t colour =
                full_.pixels[static_cast<size_t>(top) * width_ + static_cast<size_t>(ox) * scale_];
            const auto* found = std::find(palette_.begin(), palette_.end(), colour);
            out_[ox] = static_cast<uint8_t>(found == palette_.end() ? 0 : found - palette_.begin());
        }
    }
    display_->putRow(out_.data(), outWidth, originX_, originY_ + band);
}

}  // namespace qv
