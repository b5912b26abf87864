// Frames of the screen to an animation file: each frame is the canvas as it is from a
// moment on, with the rectangle that changed since the frame before. A frame that changes
// nothing only makes the one before it last longer. Durations come from the frames' times
// rounded to the format's unit: each frame's start is rounded on its own, so the rounding
// error never adds up beyond one unit however long the animation runs. A frame is written
// once the next one says how long it lasts, so only that one frame's rectangle is held.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dos/replacing_file.h"
#include "export/animation_encoder.h"
#include "machine/renderer.h"

namespace qv {

class AnimationWriter {
  public:
    using EncoderMaker = std::function<std::unique_ptr<AnimationEncoder>()>;
    AnimationWriter(EncoderMaker makeEncoder, std::string path);

    // The canvas as it is from ms on (milliseconds of the run; the first frame's time is
    // the animation's start), changed within rect since the last frame. The first frame
    // sets the canvas size; a later one of another size is refused.
    Result frame(const RgbImage& canvas, const FrameRect& changed, double ms);
    // Ends the last frame at endMs (canvas: the screen then) and puts the file in place.
    Result finish(const RgbImage& canvas, double endMs);
    // Drops everything written: no file is left.
    void discard();
    // Drops everything written; the next frame starts the animation again.
    void restart();

    bool started() const { return started_; }
    uint64_t framesWritten() const { return framesWritten_; }
    const std::string& path() const { return path_; }

  private:
    int64_t unitsAt(double ms) const;
    void holdPending(const RgbImage& canvas, const FrameRect& rect, int64_t start);
    Result emitPending(int64_t units);
    Result writeError();

    EncoderMaker makeEncoder_;
    std::unique_ptr<AnimationEncoder> encoder_;
    std::string path_;
    ReplacingFile file_;
    bool started_ = false;
    int width_ = 0, height_ = 0;
    double startMs_ = 0;
    std::vector<uint32_t> pending_;  // the rectangle of the frame not written yet
    FrameRect pendingRect_;
    int64_t pendingStart_ = 0;  // in units
    FrameRect carried_;         // changes of frames too short to be written on their own
    uint64_t framesWritten_ = 0;
};

}  // namespace qv
