// The encoders of the animated export: each writes one file format from frames that are
// each a rectangle of the canvas with how long it stays, the first frame the whole canvas.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dos/replacing_file.h"
#include "formats/view_result.h"

namespace qv {

struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The smallest rectangle holding both.
FrameRect unite(const FrameRect& a, const FrameRect& b);

class AnimationEncoder {
  public:
    virtual ~AnimationEncoder() = default;
    // The unit of frame durations in milliseconds (a GIF counts hundredths).
    virtual int unitMs() const { return 1; }
    // The shortest a frame may last in units: browsers show GIF frames of less than two
    // hundredths for a tenth of a second, which would slow a playback down.
    virtual int minUnits() const { return 1; }
    // The longest one frame may last in units; a longer still is written as several frames.
    virtual int maxUnits() const = 0;
    // Starts the file of a canvas width x height.
    virtual Result begin(ReplacingFile& file, int width, int height) = 0;
    // One frame: pixels (0x00RRGGBB, rect.width a row, rows after one another) placed at
    // the rectangle, shown for units units.
    virtual Result addFrame(const uint32_t* pixels, const FrameRect& rect, int units) = 0;
    // Ends the file (everything is written through the file's stream).
    virtual Result finish() = 0;
};

// Result code of an animation a format cannot hold (a GIF of more than 256 colours a frame).
inline constexpr int kAnimationFormatRefused = 110;

std::unique_ptr<AnimationEncoder> makeGifEncoder();
std::unique_ptr<AnimationEncoder> makeApngEncoder();
std::unique_ptr<AnimationEncoder> makeWebpEncoder();

// The encoder an output name's extension asks for (.gif, .png or .apng, .webp, in any
// case); null for another.
std::unique_ptr<AnimationEncoder> encoderForName(const std::string& path);

}  // namespace qv
