#include "export/animation_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "export/export_file.h"

namespace qv {

FrameRect unite(const FrameRect& a, const FrameRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

AnimationWriter::AnimationWriter(EncoderMaker makeEncoder, std::string path)
    : makeEncoder_(std::move(makeEncoder)), encoder_(makeEncoder_()), path_(std::move(path)) {}

int64_t AnimationWriter::unitsAt(double ms) const {
    return std::llround((ms - startMs_) / encoder_->unitMs());
}

void AnimationWriter::holdPending(const RgbImage& canvas, const FrameRect& rect, int64_t start) {
    pendingRect_ = rect;
    pendingStart_ = start;
    pending_.resize(static_cast<size_t>(rect.width) * rect.height);
    for (int y = 0; y < rect.height; ++y)
        std::memcpy(&pending_[static_cast<size_t>(y) * rect.width],
                    &canvas.pixels[static_cast<size_t>(rect.y + y) * canvas.width + rect.x],
                    static_cast<size_t>(rect.width) * 4);
}

Result AnimationWriter::writeError() {
    return {kExportWriteFailed, ""};
}

// Writes the pending frame lasting units; a still longer than a frame may last goes on as
// frames of its first pixel, which change nothing.
Result AnimationWriter::emitPending(int64_t units) {
    units = std::max<int64_t>(units, encoder_->minUnits());
    const int most = encoder_->maxUnits();
    const uint32_t* pixels = pending_.data();
    FrameRect rect = pendingRect_;
    while (units > 0) {
        const int now = static_cast<int>(std::min<int64_t>(units, most));
        Result result = encoder_->addFrame(pixels, rect, now);
        if (!result.ok()) return result;
        ++framesWritten_;
        units -= now;
        rect = {pendingRect_.x, pendingRect_.y, 1, 1};
    }
    return kViewOk;
}

Result AnimationWriter::frame(const RgbImage& canvas, const FrameRect& changed, double ms) {
    if (!started_) {
        if (!file_.open(path_)) return writeError();
        width_ = canvas.width;
        height_ = canvas.height;
        startMs_ = ms;
        started_ = true;
        Result result = encoder_->begin(file_, width_, height_);
        if (!result.ok()) return result;
        holdPending(canvas, {0, 0, width_, height_}, 0);
        return kViewOk;
    }
    if (canvas.width != width_ || canvas.height != height_)
        return {kExportTooLarge, "the screen changed its size during the animation"};
    if (changed.empty()) return kViewOk;
    const int64_t start = unitsAt(ms);
    // A frame that would last less than the format lets one last shows no more: its
    // changes go with the next frame.
    if (start - pendingStart_ < encoder_->minUnits()) {
        carried_ = unite(carried_, changed);
        return kViewOk;
    }
    Result result = emitPending(start - pendingStart_);
    if (!result.ok()) return result;
    holdPending(canvas, unite(changed, carried_), start);
    carried_ = {};
    return kViewOk;
}

Result AnimationWriter::finish(const RgbImage& canvas, double endMs) {
    if (!started_) return {kExportWriteFailed, "no frame was shown"};
    const int64_t least = encoder_->minUnits();
    int64_t end = std::max(unitsAt(endMs), pendingStart_ + least);
    Result result = kViewOk;
    // The last changes, when carried, are shown: after the pending frame when there is
    // time for both, else in its place.
    if (!carried_.empty() && end - pendingStart_ >= 2 * least) {
        result = emitPending(end - least - pendingStart_);
        if (!result.ok()) return result;
        holdPending(canvas, carried_, end - least);
    } else if (!carried_.empty()) {
        holdPending(canvas, unite(pendingRect_, carried_), pendingStart_);
    }
    carried_ = {};
    result = emitPending(end - pendingStart_);
    if (!result.ok()) return result;
    result = encoder_->finish();
    if (!result.ok()) return result;
    if (!file_.commit()) return writeError();
    return kViewOk;
}

void AnimationWriter::discard() {
    encoder_.reset();  // lets go of the file before it goes
    file_.discard();
}

void AnimationWriter::restart() {
    discard();
    encoder_ = makeEncoder_();
    started_ = false;
    carried_ = {};
    framesWritten_ = 0;
}

}  // namespace qv

namespace qv {

std::unique_ptr<AnimationEncoder> encoderForName(const std::string& path) {
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return nullptr;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "gif") return makeGifEncoder();
    if (extension == "png" || extension == "apng") return makeApngEncoder();
    if (extension == "webp") return makeWebpEncoder();
    return nullptr;
}

}  // namespace qv
