// The export's sink for a picture decoder: the picture in memory as the viewer's screen
// shows it, with no screen. A picture that fits a mode keeps the colours of that mode (the
// palette through the 6-bit DAC, whose last state colours every pixel, 15- and 16-bit words
// widened as the screen widens them) and is cut to the rows and columns the decoder gave;
// a picture no mode holds is kept at its own size in 8-bit colour, as the viewer keeps it
// before reducing it.
#pragma once

#include <array>
#include <vector>

#include "formats/picture/picture_sink.h"
#include "machine/renderer.h"
#include "screen/picture_modes.h"
#include "screen/viewing_context.h"

namespace qv {

class PictureImage : public PictureSink {
  public:
    explicit PictureImage(const ViewingContext& p) : p_(p) {}

    int open(int width, int height, PixelType type) override;
    void setPalette(const uint8_t* rgb, int count) override;
    void putRow(const uint8_t* pixels, int count, int x, int y) override;
    void finish() override {}
    // Nothing stops an export: every row is read and an animation plays once to its end.
    bool stopRequested(bool) override { return false; }
    bool pauseStops(int) override { return false; }
    bool replayStops() override { return true; }

    // True when open refused the picture for its size (kLargestScaledPixels).
    bool tooLarge() const { return fit_.result == kViewOutOfMemory; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The picture, taken out of the image (a picture larger than every mode is moved, not
    // copied: it may be 128 MB); false when the decoder gave no row.
    bool take(RgbImage* out);

  private:
    const ViewingContext& p_;
    PixelType type_ = 0;
    PictureFit fit_;
    int width_ = 0, height_ = 0;
    // The screen of the picture's mode: palette indices or 0xRRGGBB words.
    int screenWidth_ = 0, screenHeight_ = 0;
    int originX_ = 0, originY_ = 0;
    std::vector<uint8_t> indices_;
    std::vector<uint32_t> rgb_;
    std::array<uint32_t, 256> palette_{};
    // The rows given, in screen coordinates.
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

}  // namespace qv
