#include "view/picture/picture_screen.h"

#include <algorithm>

namespace qv {

bool PictureScreen::showsTrueColour(int width, int height) const {
    const PictureFit direct = fitPicture(p_, width, height, kPixelDirect24);
    if (direct.result == kViewOk && !direct.reduced) return true;
    const PictureFit palette = fitPicture(p_, width, height, kPixelPalette);
    if (palette.result == kViewOk && !palette.reduced) return false;
    return direct.result == kViewOk;
}

int PictureScreen::open(int width, int height, PixelType type) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    type_ = type;
    const PictureFit fit = fitPicture(p_, width_, height_, type);
    if (fit.result != kViewOk) return fit.result;
    if (fit.reduced) return openScaled(fit);
    display_.emplace(p_, fit.mode);
    if (display_->failed()) return kViewModeNotSupported;
    originX_ = display_->centreX(static_cast<uint16_t>(width_));
    originY_ = display_->centreY(static_cast<uint16_t>(height_));
    return kViewOk;
}

// Every square of scale_ x scale_ pixels becomes one; the rows are kept at their own size
// until a band of them is complete.
int PictureScreen::openScaled(const PictureFit& fit) {
    reduced_ = true;
    scale_ = fit.scale;
    full_.width = width_;
    full_.height = height_;
    full_.pixels.assign(static_cast<size_t>(width_) * height_, 0);
    rowsSeen_.assign(static_cast<size_t>((height_ + scale_ - 1) / scale_), 0);
    redrawn_.assign(rowsSeen_.size(), 0);
    rowRgb_.resize(static_cast<size_t>(width_) + 1);
    display_.emplace(p_, fit.mode);
    if (display_->failed()) return kViewModeNotSupported;
    const int outWidth = (width_ + scale_ - 1) / scale_;
    const int outHeight = (height_ + scale_ - 1) / scale_;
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

void PictureScreen::putRow(const uint8_t* pixels, int count, int x, int y) {
    if (!display_) return;
    if (!reduced_) {
        display_->putRow(pixels, count, originX_ + x, originY_ + y);
        return;
    }
    if (!clipPictureRow(type_, width_, height_, pixels, count, x, y)) return;
    pixelsToRgb(type_, pixels, count, palette_.data(),
                full_.pixels.data() + static_cast<size_t>(y) * width_ + x);
    const int band = y / scale_;
    const int bandRows = std::min(scale_, height_ - band * scale_);
    int& seen = rowsSeen_[static_cast<size_t>(band)];
    if (seen < bandRows) {
        // A band is shown the moment it first fills, so the picture appears as it is read.
        if (++seen == bandRows) putBand(band);
    } else {
        // A band drawn again (the next image of an animation) is shown when that image is
        // finished: averaging the whole band again for every row would multiply the work
        // by the scale, minutes for a small file on a very wide screen.
        redrawn_[static_cast<size_t>(band)] = 1;
    }
}

void PictureScreen::finish() {
    if (!reduced_) return;
    for (size_t band = 0; band < rowsSeen_.size(); ++band) {
        const int bandRows = std::min(scale_, height_ - static_cast<int>(band) * scale_);
        const bool partial = rowsSeen_[band] > 0 && rowsSeen_[band] < bandRows;
        if (partial || redrawn_[band]) putBand(static_cast<int>(band));
        redrawn_[band] = 0;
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
