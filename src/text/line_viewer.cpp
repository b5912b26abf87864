/*
 * Shows a scroll-back buffer on the text screen and moves through it by the held viewer keys.
 * After setting the text mode, it hands over to the smooth viewer on an 80x25 screen with smooth
 * scrolling and more lines than rows. Otherwise it loops: wait for retrace, copy a screenful from
 * top, then move and act on keys until an end key is down. top is a byte offset into the buffer
 * and always a multiple of kLineBytes.
 */
#include "text/line_viewer.h"

#include "text/smooth_viewer.h"

namespace qv {

namespace {

constexpr int32_t kLine = ScrollbackBuffer::kLineBytes;

// With no more lines than rows, moveByKeys leaves top at 0.
bool movable(const TextViewing& v) {
    return v.lines > static_cast<uint32_t>(v.screen.rows);
}
int32_t lastTop(const TextViewing& v) {
    // The offset that puts the last line on the bottom row: 100 lines on 25 rows give 75 lines'
    // worth of bytes.
    return (static_cast<int32_t>(v.lines) - v.screen.rows) * kLine;
}

void moveByKeys(TextViewing& v, int32_t& top) {
    const ViewerKeys& k = v.p.viewerKeys;
    if (!movable(v)) return;
    // One line fewer than a screen, so a line of the old view stays visible: 24 lines on 25 rows.
    int32_t page = (v.screen.rows - 1) * kLine;
    if (k.up) {
        if (top >= kLine) top -= kLine;
        v.autoscroll = false;
    }
    // Autoscroll steps down one line each frame as if Down were held; a step past lastTop is
    // undone.
    if (v.autoscroll || k.down) {
        top += kLine;
        if (top > lastTop(v)) top -= kLine;
    }
    if (k.pageUp) {
        v.p.pc.waitRetrace();
        top = top >= page ? top - page : 0;
        v.autoscroll = false;
    }
    if (k.pageDown) {
        v.p.pc.waitRetrace();
        top = top + page < lastTop(v) ? top + page : lastTop(v);
        v.autoscroll = false;
    }
    if (k.home) {
        v.autoscroll = false;
        top = 0;
    }
    // Unlike Home, End leaves autoscroll as it is.
    if (k.end) top = lastTop(v);
}

void nextTextSize(TextViewing& v, int32_t& top) {
    Program& p = v.p;
    while (p.viewerKeys.f3 || p.viewerKeys.padStar) p.pc.waitRetrace();
    v.autoscroll = p.settings.autoScroll();
    int size = p.settings.fontIndex() + 1;
    // After the largest size it wraps to size 0.
    if (size > largestTextSize(p)) size = 0;
    p.settings.setFontIndex(size);
    // The new mode may change rows and columns, so viewing restarts at the top.
    v.screen = setViewerTextMode(p, v.pals, p.settings.resolution(), size);
    top = 0;
}

// The toggles and ending keys; true when viewing ends.
bool actOnKeys(TextViewing& v, int32_t& top) {
    Program& p = v.p;
    const ViewerKeys& k = p.viewerKeys;
    if (k.padStar || k.f3) nextTextSize(v, top);
    actOnToggleKeys(v);
    return endKeyDown(k);
}

}  // namespace

void actOnToggleKeys(TextViewing& v) {
    Program& p = v.p;
    const ViewerKeys& k = p.viewerKeys;
    if (k.f4) {
        // Each toggle waits for its key's release, so a held key toggles once.
        waitKeyUp(p, k.f4);
        nextColorType(p, v.pals);
    }
    if (k.altA) {
        waitKeyUp(p, k.altA);
        v.autoscroll = toggleAutoScroll(p, v.autoscroll);
    }
    if (k.altI) {
        waitKeyUp(p, k.altI);
        toggleIceColor(p);
    }
}

void copyScreenful(TextViewing& v, uint32_t top, int lineCount) {
    uint8_t* screen = v.p.pc.video().textMemory();
    int columns = v.screen.columns;
    // At 80 columns the buffer lines lie as the screen does, so one copy fills it.
    if (columns == 80) {
        v.buffer.copyOut(top, static_cast<uint32_t>(lineCount) * kLine, screen);
        return;
    }
    // Narrower screens, or a screenful larger than text memory, get nothing. Wider ones centre
    // each line: at 132 columns the margin is 26 cells, and row r starts at (r*132+26)*2 bytes.
    if (columns < 80 || lineCount * columns * 2 > static_cast<int>(Video::kTextMemoryBytes)) return;
    int margin = (columns - 80) / 2;
    for (int r = 0; r < lineCount; ++r)
        v.buffer.copyOut(top + static_cast<uint32_t>(r) * kLine, kLine,
                         screen + (r * columns + margin) * 2);
}

void runLineViewer(Program& p, ScrollbackBuffer& buffer, const ViewerPalettes& pals,
                   uint32_t lines) {
    TextViewing v{p, buffer, pals, lines, {}, false};
    v.screen = setViewerTextMode(p, pals, p.settings.resolution(), p.settings.fontIndex());
    v.autoscroll = p.settings.autoScroll();
    if (p.settings.smoothScroll() && movable(v) && v.screen.rows == 25 && v.screen.columns == 80) {
        runSmoothViewer(v);
    } else {
        int32_t top = 0;
        for (;;) {
            p.pc.waitRetrace();
            copyScreenful(v, static_cast<uint32_t>(top), v.screen.rows);
            // Autoscroll stops once the last line is shown.
            if (top == lastTop(v)) v.autoscroll = false;
            moveByKeys(v, top);
            if (actOnKeys(v, top)) break;
        }
    }
    // Waits for the end keys to be released so they do not act on whatever runs next.
    waitEndKeysUp(p);
}

}  // namespace qv
