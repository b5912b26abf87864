// Where a viewer puts a picture: in the smallest mode that holds it, centred, or, when no
// mode does, in the largest mode the card offers, scaled down by a whole factor. Viewers
// hand over rows in picture coordinates and in the picture's own pixel type.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "machine/renderer.h"
#include "screen/picture_modes.h"
#include "screen/viewing_context.h"
#include "view/picture/picture_display.h"

namespace qv {

class PictureScreen {
  public:
    explicit PictureScreen(ViewingContext& p) : p_(p) {}
    PictureScreen(const PictureScreen&) = delete;
    PictureScreen& operator=(const PictureScreen&) = delete;

    // Whether a picture of width x height whose colours no palette holds is shown in 24-bit
    // colour: at its own size in a 24-bit mode, or reduced in the largest direct-colour mode
    // when no mode holds it; a 256-colour mode that holds it at its own size comes before
    // reducing it.
    bool showsTrueColour(int width, int height) const;
    // Enters the mode for a picture of width x height of this pixel type. Returns kViewOk,
    // kViewModeNotSupported (no mode at all, or the mode could not be set) or
    // kViewOutOfMemory.
    int open(int width, int height, PixelType type);

    // 1 when shown at its own size, n when every n x n pixels became one.
    int scale() const { return scale_; }
    uint16_t mode() const { return display_ ? display_->mode() : 0; }
    // The palette of a palette picture: 8-bit red, green, blue triples (0 means 256).
    void setPalette(const uint8_t* rgb, int count);
    // count pixels of picture row y from column x: palette indices, blue-green-red triples
    // or 15- and 16-bit words, as the pixel type given to open says.
    void putRow(const uint8_t* pixels, int count, int x, int y);
    // Puts every band not yet complete (a picture cut short or stopped) and every band drawn
    // again since the last finish (the next image of an animation) on the screen.
    void finish();
    // The picture at its own size as it was given so far: only kept when it is scaled.
    const RgbImage* fullPicture() const { return scale_ > 1 ? &full_ : nullptr; }

  private:
    int openScaled(const PictureFit& fit);
    void putBand(int band);

    ViewingContext& p_;
    std::optional<PictureDisplay> display_;
    PixelType type_ = 0;
    int width_ = 0, height_ = 0;
    int originX_ = 0, originY_ = 0;
    int scale_ = 1;
    // Pictures in the largest mode because no other holds them (at 1:1 too) only.
    bool reduced_ = false;
    std::array<uint32_t, 256> palette_{};
    RgbImage full_;
    std::vector<int> rowsSeen_;     // per band of scale_ rows, up to the band's rows
    std::vector<uint8_t> redrawn_;  // per band: rows drawn again since the last finish
    std::vector<uint32_t> rowRgb_;
    std::vector<uint8_t> out_;
    std::vector<uint32_t> sums_;  // red, green, blue of each square of a band
};

}  // namespace qv
