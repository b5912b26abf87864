// The animated export's eye on a viewing: at every frame boundary of the virtual clock it
// looks at the screen, finds the rectangle that changed and hands the frame to the writer;
// when the viewer says the file is shown whole it holds the last screen for the hold time
// and ends the viewing. Only the rows of text whose cells changed are drawn again, so a
// playback of many minutes costs a small part of its length.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "export/animation_writer.h"
#include "machine/host.h"
#include "machine/renderer.h"

namespace qv {

struct CaptureTiming {
    double holdMs = 2000;  // the finished screen stays this long
    int plays = 1;         // an animated picture is captured playing this many times
};

class FrameCapture : public ViewObserver {
  public:
    FrameCapture(AnimationWriter& writer, const CaptureTiming& timing);

    // Frames are taken from the next frame boundary on.
    void start() { started_ = true; }
    void frameStarts(Pc& pc, uint64_t frame) override;
    void shownWhole(Pc& pc) override;
    bool sceneShown(Pc& pc) override;
    void playEnded(Pc& pc) override;

    // True once the animation was written whole; else result() says why it was not.
    bool done() const { return done_; }
    const Result& result() const { return result_; }
    uint64_t frames() const { return frames_; }
    // Virtual milliseconds captured so far, from the first frame's start.
    double capturedMs() const { return lastMs_ - firstMs_; }
    double startMs() const { return firstMs_; }
    // Called after each frame taken (the progress line).
    std::function<void(const FrameCapture&)> onFrame;

  private:
    FrameRect changedRows(const Video& video, uint64_t frame);
    FrameRect takeScreen(const Video& video, uint64_t frame);
    void end(Pc& pc);
    void stop(Pc& pc, const Result& result);

    AnimationWriter& writer_;
    CaptureTiming timing_;
    bool started_ = false;
    bool done_ = false;
    bool ending_ = false;
    bool holding_ = false;     // a finished screen or scene is being held
    double lastChangeMs_ = 0;  // when the program last changed the screen
    bool active_ = false;      // it did since the frame before
    Result result_;
    int playsSeen_ = 0;
    uint64_t frames_ = 0;
    double firstMs_ = -1, lastMs_ = 0;
    RgbImage canvas_;  // the screen as the last frame showed it
    RgbImage drawn_;   // rows drawn again, compared with the canvas
    std::vector<uint8_t> lastText_;
    uint64_t lastChanges_ = ~uint64_t{0};
    uint64_t lastBlinkPhase_ = 0, lastCursorPhase_ = 0;
};

}  // namespace qv
