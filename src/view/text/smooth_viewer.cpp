#include "view/text/smooth_viewer.h"

#include "view/glide.h"

namespace qv {

namespace {

struct SmoothState {
    int32_t line = 0;  // bytes a buffer line
    GlideAxis axis;
    int tick = 0;
    int32_t top = 0;
};

int32_t lastTop(const TextViewing& v) {
    return (static_cast<int32_t>(v.lines) - 25) * static_cast<int32_t>(v.buffer.lineBytes());
}

void stopAt(SmoothState& s, ViewingContext& p, int32_t top) {
    const int32_t line = s.line;
    s.top = top;
    s.axis.position = (top / line) * kScanLinesPerRow;
    s.axis.velocity = 0;
    s.tick = 0;
    p.viewerKeys.arrowUsed = 0;
}

// The keys acted on inside the retrace, after the glide of the frame.
void pageKeys(TextViewing& v, SmoothState& s) {
    ViewingContext& p = v.p;
    const ViewerKeys& k = p.viewerKeys;
    const int32_t line = s.line;
    if (k.pageUp) {
        waitKeyUp(p, k.pageUp);
        s.top = s.top >= 24 * line ? s.top - 24 * line : 0;
        s.axis.position = (s.top / line) * kScanLinesPerRow;
        v.autoscroll = false;
    }
    if (k.pageDown) {
        waitKeyUp(p, k.pageDown);
        s.top = s.top + 24 * line < lastTop(v) ? s.top + 24 * line : lastTop(v);
        s.axis.position = (s.top / line) * kScanLinesPerRow;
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
    ViewingContext& p = v.p;
    ViewerKeys& k = p.viewerKeys;
    SmoothState s;
    s.line = static_cast<int32_t>(v.buffer.lineBytes());
    const int32_t line = s.line;
    s.axis.maxPosition = (static_cast<int32_t>(v.lines) - 25) * kScanLinesPerRow;
    const bool bounceAllowed = p.settings.bouncing();
    k.arrowUsed = 0;
    for (;;) {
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
        s.top = (shown / kScanLinesPerRow) * line;
        pageKeys(v, s);
        panByKeys(v);
        shown = std::clamp(s.axis.position, 0, s.axis.maxPosition);
        copyScreenful(v, static_cast<uint32_t>(s.top), 26);
        p.pc.video().setPresetRowScan(static_cast<uint8_t>(shown % kScanLinesPerRow));
        // Shown whole once an auto-scroll has come to rest at the end.
        if (!v.autoscroll && s.axis.velocity == 0) p.pc.host().viewShownWhole(p.pc);
        if (endKeyDown(k)) return;
    }
}

}  // namespace qv
