/*
 * Scrolls the buffer smoothly on an 80x25 screen. One glide axis counts scan lines from the top of
 * the text. Each frame splits its position into a whole line, copied as a screenful from the
 * buffer, and a remainder, set as the preset row scan. Page keys, Home and End jump inside the
 * retrace and keep the axis and the byte offset in step.
 */
#include "text/smooth_viewer.h"

#include "text/glide.h"

namespace qv {

namespace {

constexpr int32_t kLine = ScrollbackBuffer::kLineBytes;

struct SmoothState {
    GlideAxis axis;
    int tick = 0;
    int32_t top = 0;
};

int32_t lastTop(const TextViewing& v) {
    // This is the byte offset of the top line when the last 25 lines are shown; 100 lines give 75
    // times kLine.
    return (static_cast<int32_t>(v.lines) - 25) * kLine;
}

void stopAt(SmoothState& s, Program& p, int32_t top) {
    s.top = top;
    // It also clears velocity, tick and arrowUsed, so the glide after a jump neither slows down
    // nor bounces.
    s.axis.position = (top / kLine) * kScanLinesPerRow;
    s.axis.velocity = 0;
    s.tick = 0;
    p.viewerKeys.arrowUsed = 0;
}

// The keys acted on inside the retrace, after the glide of the frame.
void pageKeys(TextViewing& v, SmoothState& s) {
    Program& p = v.p;
    const ViewerKeys& k = p.viewerKeys;
    if (k.pageUp) {
        waitKeyUp(p, k.pageUp);
        s.top = s.top >= 24 * kLine ? s.top - 24 * kLine : 0;
        s.axis.position = (s.top / kLine) * kScanLinesPerRow;
        v.autoscroll = false;
    }
    if (k.pageDown) {
        waitKeyUp(p, k.pageDown);
        s.top = s.top + 24 * kLine < lastTop(v) ? s.top + 24 * kLine : lastTop(v);
        s.axis.position = (s.top / kLine) * kScanLinesPerRow;
        v.autoscroll = false;
    }
    if (k.home) {
        v.autoscroll = false;
        stopAt(s, p, 0);
    }
    if (k.end) stopAt(s, p, lastTop(v));
    actOnToggleKeys(v);
}

}  // namespace

void runSmoothViewer(TextViewing& v) {
    Program& p = v.p;
    ViewerKeys& k = p.viewerKeys;
    SmoothState s;
    s.axis.maxPosition = (static_cast<int32_t>(v.lines) - 25) * kScanLinesPerRow;
    const bool bounceAllowed = p.settings.bouncing();
    k.arrowUsed = 0;
    for (;;) {
        // The tick alternates 0 and 1 and is passed as the step, so the velocity changes only
        // every other frame.
        s.tick ^= 1;
        if (k.up) v.autoscroll = false;
        bool arrowUsed = k.arrowUsed != 0;
        GlideEdge edge = glideScroll(s.axis, k.up, k.down || v.autoscroll, arrowUsed,
                                     bounceAllowed && arrowUsed, s.tick, kSmoothTopSpeed);
        if (edge == GlideEdge::End) v.autoscroll = false;
        p.pc.waitRetrace();
        // A bounce off a short text can leave the position outside the text for a frame;
        // the picture shows the nearest end meanwhile.
        int32_t shown = std::clamp(s.axis.position, 0, s.axis.maxPosition);
        s.top = (shown / kScanLinesPerRow) * kLine;
        pageKeys(v, s);
        shown = std::clamp(s.axis.position, 0, s.axis.maxPosition);
        // It copies 26 lines so that the row sliding in at the bottom is filled while the preset
        // row scan shifts the picture up.
        copyScreenful(v, static_cast<uint32_t>(s.top), 26);
        p.pc.video().setPresetRowScan(static_cast<uint8_t>(shown % kScanLinesPerRow));
        if (endKeyDown(k)) return;
    }
}

}  // namespace qv
