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

void AnimationWriter::Held::take(const RgbImage& canvas, const FrameRect& area, int64_t from) {
    rect = area;
    start = from;
    pixels.resize(static_cast<size_t>(area.width) * area.height);
    for (int y = 0; y < area.height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * area.width],
                    &canvas.pixels[static_cast<size_t>(area.y + y) * canvas.width + area.x],
                    static_cast<size_t>(area.width) * 4);
}

Result AnimationWriter::writeError() {
    return {kExportWriteFailed, ""};
}

// Writes the pending frame lasting units; a still longer than a frame may last goes on as
// frames of its first pixel, which change nothing.
Result AnimationWriter::emitPending(int64_t units) {
    units = std::max<int64_t>(units, encoder_->minUnits());
    const int most = encoder_->maxUnits();
    FrameRect rect = pending_.rect;
    while (units > 0) {
        const int now = static_cast<int>(std::min<int64_t>(units, most));
        Result result = encoder_->addFrame(pending_.pixels.data(), rect, now);
        if (!result.ok()) return result;
        ++framesWritten_;
        units -= now;
        rect = {pending_.rect.x, pending_.rect.y, 1, 1};
    }
    return kViewOk;
}

// The carried frame, once it may start, follows the pending one.
Result AnimationWriter::emitPendingBeforeCarried() {
    Result result = emitPending(carried_.start - pending_.start);
    std::swap(pending_, carried_);
    carried_.rect = {};
    return result;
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
        pending_.take(canvas, {0, 0, width_, height_}, 0);
        return kViewOk;
    }
    if (canvas.width != width_ || canvas.height != height_)
        return {kExportTooLarge, "the screen changed its size during the animation"};
    if (changed.empty()) return kViewOk;
    const int64_t start = unitsAt(ms);
    const int64_t least = encoder_->minUnits();
    if (!carried_.rect.empty()) {
        // A change within the carried frame's shortest time joins it (shown a little
        // early); a later one lets the carried frame be written.
        if (start - carried_.start < least) {
            carried_.take(canvas, unite(carried_.rect, changed), carried_.start);
            return kViewOk;
        }
        Result result = emitPendingBeforeCarried();
        if (!result.ok()) return result;
    }
    // A change sooner than the pending frame may end is carried: it shows once the
    // pending frame has lasted the shortest time a frame may.
    if (start - pending_.start < least) {
        carried_.take(canvas, changed, pending_.start + least);
        return kViewOk;
    }
    Result result = emitPending(start - pending_.start);
    if (!result.ok()) return result;
    pending_.take(canvas, changed, start);
    return kViewOk;
}

Result AnimationWriter::finish(const RgbImage& canvas, double endMs) {
    if (!started_) return {kExportWriteFailed, "no frame was shown"};
    const int64_t least = encoder_->minUnits();
    const int64_t end = std::max(unitsAt(endMs), pending_.start + least);
    Result result = kViewOk;
    // A carried frame is shown when there is time for it, else its changes go into the
    // pending frame.
    if (!carried_.rect.empty() && end - carried_.start >= least) {
        result = emitPendingBeforeCarried();
        if (!result.ok()) return result;
    } else if (!carried_.rect.empty()) {
        pending_.take(canvas, unite(pending_.rect, carried_.rect), pending_.start);
        carried_.rect = {};
    }
    result = emitPending(std::max(end, pending_.start + least) - pending_.start);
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
    carried_.rect = {};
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
