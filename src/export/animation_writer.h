// Frames of the screen to an animation file: each frame is the canvas as it is from a
// moment on, with the rectangle that changed since the frame before. A frame that changes
// nothing only makes the one before it last longer. Durations come from the frames' times
// rounded to the format's unit: each frame's start is rounded on its own, so the rounding
// error never adds up beyond one unit however long the animation runs. A frame is written
// once the next one says how long it lasts, so only that one frame's rectangle is held (and
// a change that came too soon after it for the format, shown once it may be).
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
    // A frame not written yet: its rectangle of the canvas and when it starts, in units.
    struct Held {
        FrameRect rect;
        std::vector<uint32_t> pixels;
        int64_t start = 0;
        void take(const RgbImage& canvas, const FrameRect& area, int64_t from);
    };

    int64_t unitsAt(double ms) const;
    Result emitPending(int64_t units);
    Result emitPendingBeforeCarried();
    Result writeError();

    EncoderMaker makeEncoder_;
    std::unique_ptr<AnimationEncoder> encoder_;
    std::string path_;
    ReplacingFile file_;
    bool started_ = false;
    int width_ = 0, height_ = 0;
    double startMs_ = 0;
    Held pending_;  // the frame shown now, written once the next says how long it lasts
    Held carried_;  // a change too soon after the pending frame's start, shown after it
    uint64_t framesWritten_ = 0;
};

}  // namespace qv
