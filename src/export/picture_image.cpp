/*
 * Holds a decoded picture in memory as its fitted mode's screen would. open picks the size and
 * buffer, setPalette and putRow fill it, and take copies out the area the rows covered. A palette
 * picture that fits keeps its indices and is coloured at take by the last palette. Every other
 * picture is turned into RGB as each row arrives, using the palette as it stands then.
 */
#include "export/picture_image.h"

#include <algorithm>
#include <utility>

#include "machine/video_tables.h"
#include "screen/picture_modes.h"

namespace qv {

int PictureImage::open(int width, int height, PixelType type) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    type_ = type;
    fit_ = fitPicture(p_, width_, height_, type);
    // On a refused fit, open returns before any screen size is set, so putRow drops every row that
    // follows.
    if (fit_.result != kViewOk) return fit_.result;
    if (fit_.reduced) {
        // Kept whole at its own size, in the colours it was given.
        screenWidth_ = width_;
        screenHeight_ = height_;
        palette_.fill(0);
    } else {
        const ModeDescriptor& d = findModeDescriptor(fit_.mode);
        screenWidth_ = d.width;
        screenHeight_ = d.height;
        // The picture is centred: a 320 by 200 picture in a 640 by 480 mode starts at 160, 140.
        originX_ = (d.width - width_) / 2;
        originY_ = (d.height - height_) / 2;
        // A mode starts with the default colours of the card.
        uint8_t dac[768];
        loadDefaultVgaDac(dac);
        for (int i = 0; i < 256; ++i)
            palette_[i] =
                rgbWord(dacTo8(dac[3 * i]), dacTo8(dac[3 * i + 1]), dacTo8(dac[3 * i + 2]));
    }
    const size_t pixels = static_cast<size_t>(screenWidth_) * static_cast<size_t>(screenHeight_);
    // Only an unreduced palette picture keeps indices; a reduced one is stored as RGB even when
    // its pixels are indices.
    if (type_ == kPixelPalette && !fit_.reduced) {
        indices_.assign(pixels, 0);
    } else {
        rgb_.assign(pixels, 0);
    }
    return kViewOk;
}

void PictureImage::setPalette(const uint8_t* rgb, int count) {
    // A count of 0 stands for all 256 entries.
    const int n = count == 0 ? 256 : std::clamp(count, 0, 256);
    for (int i = 0; i < n; ++i) {
        const uint8_t* e = rgb + 3 * i;
        // The screen's DAC keeps 6 bits of each component.
        palette_[i] = fit_.reduced
                          ? rgbWord(e[0], e[1], e[2])
                          : rgbWord(dacTo8(e[0] >> 2), dacTo8(e[1] >> 2), dacTo8(e[2] >> 2));
    }
}

void PictureImage::putRow(const uint8_t* pixels, int count, int x, int y) {
    if (screenWidth_ == 0 || count <= 0) return;
    x += originX_;
    y += originY_;
    // The bounds grow from the rows as given, before clipping. An empty box means no row has come
    // yet, so the first row sets the box.
    if (right_ <= left_ || bottom_ <= top_) {
        left_ = x, top_ = y, right_ = x + count, bottom_ = y + 1;
    } else {
        left_ = std::min(left_, x);
        top_ = std::min(top_, y);
        right_ = std::max(right_, x + count);
        bottom_ = std::max(bottom_, y + 1);
    }
    // Clipped to the screen as the screen clips.
    if (!clipPictureRow(type_, screenWidth_, screenHeight_, pixels, count, x, y)) return;
    const size_t at = static_cast<size_t>(y) * screenWidth_ + static_cast<size_t>(x);
    if (!indices_.empty()) {
        std::copy(pixels, pixels + count, indices_.begin() + static_cast<ptrdiff_t>(at));
    } else {
        pixelsToRgb(type_, pixels, count, palette_.data(), rgb_.data() + at);
    }
}

bool PictureImage::take(RgbImage* out) {
    if (fit_.reduced) {
        // Every pixel of the picture, given or not.
        out->width = width_;
        out->height = height_;
        // Moving rgb_ empties it, so a second take of a reduced picture returns false.
        out->pixels = std::move(rgb_);
        return !out->pixels.empty();
    }
    // The bounds are cut to the screen: rows from x = -10 to 330 on a 320-wide screen give columns
    // 0 to 320.
    const int left = std::max(left_, 0), top = std::max(top_, 0);
    const int right = std::min(right_, screenWidth_), bottom = std::min(bottom_, screenHeight_);
    if (right <= left || bottom <= top) return false;
    out->width = right - left;
    out->height = bottom - top;
    out->pixels.resize(static_cast<size_t>(out->width) * out->height);
    for (int y = 0; y < out->height; ++y) {
        const size_t from = static_cast<size_t>(top + y) * screenWidth_ + left;
        uint32_t* row = out->pixels.data() + static_cast<size_t>(y) * out->width;
        for (int x = 0; x < out->width; ++x)
            row[x] = indices_.empty() ? rgb_[from + x] : palette_[indices_[from + x]];
    }
    return true;
}

}  // namespace qv
