#include "export/frame_capture.h"

#include <algorithm>
#include <cstring>

#include "machine/pc.h"

namespace qv {

namespace {

constexpr uint32_t kTextCells = Video::kTextMemoryBytes / 2;  // addresses wrap at this
// A viewing whose screen stays the same this long, outside a hold, waits for a key that
// never comes in an export (a box the viewers show on a failure): it is ended, not run for
// ever. No playback pauses this long: a GIF's longest delay is under 11 minutes.
constexpr double kLongestStillMs = 15 * 60 * 1000;

// Whether the cells a text row shows (one more than the columns, for a pixel pan) differ.
bool rowDiffers(const Video& video, const std::vector<uint8_t>& last, int row) {
    const uint8_t* now = video.textMemory();
    const uint32_t first = video.startAddress() + static_cast<uint32_t>(row) * video.lineOffset();
    for (int c = 0; c <= video.textColumns(); ++c) {
        const uint32_t cell = (first + static_cast<uint32_t>(c)) % kTextCells;
        if (now[cell * 2] != last[cell * 2] || now[cell * 2 + 1] != last[cell * 2 + 1]) return true;
    }
    return false;
}

}  // namespace

FrameCapture::FrameCapture(AnimationWriter& writer, const CaptureTiming& timing)
    : writer_(writer), timing_(timing) {}

// The pixel rows that may have changed since the last frame, drawn into drawn_: the whole
// screen after any change of mode, palette, font or registers, else the rows of text whose
// cells changed and those of a blinking phase that turned.
FrameRect FrameCapture::changedRows(const Video& video, uint64_t frame) {
    const int width = video.pixelWidth(), height = video.pixelHeight();
    const uint64_t blinkPhase = video.isText() && video.blink() ? (frame / 16) & 1 : 0;
    const uint64_t cursorPhase = video.isText() && video.cursorVisible() ? (frame / 8) & 1 : 0;
    // Whether the program changed the screen, beyond what blinking changes by itself.
    active_ = video.changeCount() != lastChanges_ ||
              (video.isText() &&
               (lastText_.size() != Video::kTextMemoryBytes ||
                std::memcmp(lastText_.data(), video.textMemory(), Video::kTextMemoryBytes) != 0));
    const bool whole = !video.isText() || canvas_.width != width || canvas_.height != height ||
                       video.changeCount() != lastChanges_ || blinkPhase != lastBlinkPhase_ ||
                       lastText_.size() != Video::kTextMemoryBytes;
    lastChanges_ = video.changeCount();
    lastBlinkPhase_ = blinkPhase;
    int y0 = height, y1 = 0;
    if (whole) {
        renderScreen(video, frame, &drawn_);
        y0 = 0, y1 = height;
    } else {
        const int rowHeight = video.charHeight(), scroll = video.presetRowScan();
        const auto mark = [&](int row) {
            y0 = std::min(y0, std::max(row * rowHeight - scroll, 0));
            y1 = std::max(y1, std::min((row + 1) * rowHeight - scroll, height));
        };
        for (int row = 0; row * rowHeight - scroll < height; ++row)
            if (rowDiffers(video, lastText_, row)) mark(row);
        if (cursorPhase != lastCursorPhase_) mark(video.cursorRow());
        if (y0 < y1) renderTextRows(video, frame, y0, y1, &drawn_);
    }
    lastCursorPhase_ = cursorPhase;
    if (video.isText())
        lastText_.assign(video.textMemory(), video.textMemory() + Video::kTextMemoryBytes);
    return y0 < y1 ? FrameRect{0, y0, width, y1 - y0} : FrameRect{};
}

// Updates the canvas from the rows drawn; the rectangle of the pixels that differ.
FrameRect FrameCapture::takeScreen(const Video& video, uint64_t frame) {
    const FrameRect rows = changedRows(video, frame);
    if (canvas_.width != drawn_.width || canvas_.height != drawn_.height) {
        canvas_ = drawn_;
        return {0, 0, canvas_.width, canvas_.height};
    }
    int x0 = canvas_.width, x1 = 0, y0 = canvas_.height, y1 = 0;
    for (int y = rows.y; y < rows.y + rows.height; ++y) {
        const size_t at = static_cast<size_t>(y) * canvas_.width;
        uint32_t* old = &canvas_.pixels[at];
        const uint32_t* now = &drawn_.pixels[at];
        if (std::memcmp(old, now, static_cast<size_t>(canvas_.width) * 4) == 0) continue;
        int left = 0, right = canvas_.width;
        while (old[left] == now[left]) ++left;
        while (old[right - 1] == now[right - 1]) --right;
        x0 = std::min(x0, left), x1 = std::max(x1, right);
        y0 = std::min(y0, y), y1 = y + 1;
        std::memcpy(old, now, static_cast<size_t>(canvas_.width) * 4);
    }
    return x0 < x1 ? FrameRect{x0, y0, x1 - x0, y1 - y0} : FrameRect{};
}

void FrameCapture::frameStarts(Pc& pc, uint64_t frame) {
    if (!started_ || done_ || !result_.ok()) return;
    const double ms = pc.nowMs();
    const int oldWidth = canvas_.width, oldHeight = canvas_.height;
    const FrameRect changed = takeScreen(pc.video(), frame);
    // The viewer's own mode comes after the screen it was opened over: the animation
    // begins again with the screen's new size.
    if (writer_.started() && (canvas_.width != oldWidth || canvas_.height != oldHeight)) {
        writer_.restart();
        frames_ = 0;
    }
    if (firstMs_ < 0 || !writer_.started()) firstMs_ = ms;
    lastMs_ = ms;
    const Result result = writer_.frame(canvas_, changed, ms);
    if (!result.ok()) return stop(pc, result);
    if (!changed.empty() || frames_ == 0) ++frames_;
    if (active_ || frames_ == 1) lastChangeMs_ = ms;
    if (!holding_ && ms - lastChangeMs_ > kLongestStillMs)
        return stop(pc, {kViewReadFailed, "the viewer stopped before showing the whole file"});
    if (onFrame) onFrame(*this);
}

void FrameCapture::stop(Pc& pc, const Result& result) {
    result_ = result;
    writer_.discard();
    pc.process().exitProcess(1);
}

void FrameCapture::end(Pc& pc) {
    if (!writer_.started()) takeScreen(pc.video(), frameAtMs(pc.nowMs()));
    if (!writer_.started()) {
        const Result first = writer_.frame(canvas_, {}, pc.nowMs());
        if (!first.ok()) return stop(pc, first);
    }
    lastMs_ = pc.nowMs();
    const Result result = writer_.finish(canvas_, pc.nowMs());
    if (!result.ok()) return stop(pc, result);
    done_ = true;
    pc.process().exitProcess(0);
}

void FrameCapture::shownWhole(Pc& pc) {
    if (!started_ || ending_) return;
    ending_ = true;
    holding_ = true;
    pc.pauseMs(timing_.holdMs);
    end(pc);
}

bool FrameCapture::sceneShown(Pc& pc) {
    if (!started_ || ending_) return false;
    holding_ = true;
    pc.pauseMs(timing_.holdMs);
    holding_ = false;
    lastChangeMs_ = pc.nowMs();
    return true;
}

void FrameCapture::playEnded(Pc& pc) {
    if (!started_ || ending_) return;
    if (++playsSeen_ < timing_.plays) return;
    ending_ = true;
    end(pc);
}

}  // namespace qv
