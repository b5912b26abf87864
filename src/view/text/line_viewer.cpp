/*
 * Runs the text viewer that moves by whole lines. Each frame, runLineViewer waits for the retrace,
 * copyScreenful copies the buffer lines from byte offset top into text memory, and moveByKeys and
 * actOnKeys change the offset, the pan, the text size and the toggles from the keys held, until an
 * end key. top is a byte offset into the buffer, a multiple of lineBytes that moveByKeys keeps
 * between 0 and lastTop. TextViewing carries the state shared with the smooth viewer, which takes
 * over for 80x25 screens when smooth scrolling is on.
 */
#include "view/text/line_viewer.h"

#include <algorithm>
#include <cstring>

#include "screen/text_look.h"
#include "view/sauce_box.h"
#include "view/text/smooth_viewer.h"

namespace qv {

namespace {

bool movable(const TextViewing& v) {
    return v.lines > static_cast<uint32_t>(v.screen.rows);
}
// The offset at which the buffer's last line sits on the screen's bottom row; 100 lines on 25 rows
// of 160 bytes give 75 * 160 = 12000.
int32_t lastTop(const TextViewing& v) {
    return (static_cast<int32_t>(v.lines) - v.screen.rows) *
           static_cast<int32_t>(v.buffer.lineBytes());
}

bool wide(const TextViewing& v) {
    return v.buffer.width() > v.screen.columns;
}

}  // namespace

void panByKeys(TextViewing& v) {
    // A canvas that fits the screen has its pan reset, so it shows from column 0.
    if (!wide(v)) {
        v.pan = GlideAxis{};
        return;
    }
    const ViewerKeys& k = v.p.viewerKeys;
    // The last position still shows the last column, so a glide that stops short of the
    // end by a pixel is there all the same.
    v.pan.maxPosition = (v.buffer.width() - v.screen.columns) * 8 + 7;
    // panTick alternates between 0 and 1 on each frame and is handed to glideScroll.
    v.panTick ^= 1;
    glideScroll(v.pan, k.left, k.right, k.arrowUsed != 0, false, v.panTick, kPanTopSpeed);
}

namespace {

void moveByKeys(TextViewing& v, int32_t& top) {
    const ViewerKeys& k = v.p.viewerKeys;
    panByKeys(v);
    if (!movable(v)) return;
    const int32_t line = static_cast<int32_t>(v.buffer.lineBytes());
    // A page is one line short of the screen, so one line of the previous screenful stays in view;
    // 25 rows of 160 bytes give 3840.
    int32_t page = (v.screen.rows - 1) * line;
    if (k.up) {
        if (top >= line) top -= line;
        v.autoscroll = false;
    }
    // Autoscroll and Down step one line, and the step is taken back when it would pass the last
    // top.
    if (v.autoscroll || k.down) {
        top += line;
        if (top > lastTop(v)) top -= line;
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
    // End does not turn autoscroll off itself; runLineViewer turns it off once the top reaches the
    // last top.
    if (k.end) top = lastTop(v);
}

void nextTextSize(TextViewing& v, int32_t& top) {
    ViewingContext& p = v.p;
    while (p.viewerKeys.f3 || p.viewerKeys.padStar) p.pc.waitRetrace();
    v.autoscroll = p.settings.autoScroll();
    int size = p.settings.fontIndex() + 1;
    if (size > largestTextSize(p)) size = 0;
    p.settings.setFontIndex(size);
    enterViewingScreen(v, false);
    // The new size can change the number of rows, so viewing starts again from the first line.
    top = 0;
}

// The toggles and ending keys; true when viewing ends.
bool actOnKeys(TextViewing& v, int32_t& top) {
    ViewingContext& p = v.p;
    const ViewerKeys& k = p.viewerKeys;
    if (k.padStar || k.f3) nextTextSize(v, top);
    actOnToggleKeys(v);
    // Toggles are acted on before the end check, so both can happen in the same frame.
    return endKeyDown(k);
}

}  // namespace

void actOnToggleKeys(TextViewing& v) {
    ViewingContext& p = v.p;
    const ViewerKeys& k = p.viewerKeys;
    // Each toggle waits for its key's release first, so a held key acts once.
    if (k.f4) {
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
    if (k.f2) {
        waitKeyUp(p, k.f2);
        // Without art, an empty record with a length of 0 makes the box show its no-SAUCE notice.
        const SauceRecord none;
        showSauceBox(p, v.art ? v.art->sauce : none, v.art ? v.art->fileLength : 0);
        // Cells the art does not cover are blank again; the next frame draws the art.
        Video& video = p.pc.video();
        std::memset(video.textMemory(), 0, Video::kTextMemoryBytes);
        if (video.cellColorsOrNull() != nullptr)
            std::memset(video.cellColors(), 0, Video::kTextMemoryBytes * 4);
    }
}

int panColumn(const TextViewing& v) {
    if (v.buffer.width() <= v.screen.columns) return 0;
    return std::clamp(v.pan.position, 0, v.pan.maxPosition) / 8;
}

void copyScreenful(TextViewing& v, uint32_t top, int lineCount) {
    Video& video = v.p.pc.video();
    uint8_t* screen = video.textMemory();
    const int columns = v.screen.columns, width = v.buffer.width();
    const uint32_t line = v.buffer.lineBytes();
    const bool own = !v.buffer.colors().empty();
    // With 80 columns on both sides and no colours of their own, the lines are copied in one
    // piece.
    if (width == 80 && columns == 80 && !own) {
        v.buffer.copyOut(top, static_cast<uint32_t>(lineCount) * line, screen);
        return;
    }
    if (columns < 1 || lineCount * columns * 2 > static_cast<int>(Video::kTextMemoryBytes)) return;
    // The pan column is held back so that the columns shown never run past the canvas.
    const int left = std::min(panColumn(v), std::max(width - columns, 0));
    const int shown = std::min(width - left, columns);
    // A narrow canvas is centred in an 80-column area: width 80 on 132 columns starts at 26, while
    // width 40 on 80 columns starts at 0.
    const int margin = width >= columns ? 0 : std::max((columns - std::max(width, 80)) / 2, 0);
    for (int r = 0; r < lineCount; ++r)
        v.buffer.copyOut(top + static_cast<uint32_t>(r) * line + static_cast<uint32_t>(left) * 2,
                         static_cast<uint32_t>(shown) * 2, screen + (r * columns + margin) * 2);
    if (!own) return;
    uint32_t* layer = video.cellColors();
    for (int r = 0; r < lineCount; ++r)
        v.buffer.colors().copyCells(top / line + static_cast<uint32_t>(r),
                                    static_cast<uint32_t>(left), static_cast<uint32_t>(shown),
                                    layer + (r * columns + margin) * 2);
}

void enterViewingScreen(TextViewing& v, bool firstScreen) {
    ViewingContext& p = v.p;
    v.screen = setViewerTextMode(p, v.pals, p.settings.resolution(), p.settings.fontIndex());
    Video& video = p.pc.video();
    // When the mode set is not a text mode, no font or glyphs are loaded.
    if (!video.isText()) return;
    if (v.art != nullptr) applyTextArtLook(video, *v.art, firstScreen);
    if (v.beyond != nullptr) v.beyond->load(video);
    // A font of another height gives the screen another number of rows.
    if (v.art != nullptr) v.screen.rows = video.textRows();
}

void runLineViewer(ViewingContext& p, ScrollbackBuffer& buffer, const ViewerPalettes& pals,
                   uint32_t lines, const TextArt* art, const BeyondBanks* beyond) {
    TextViewing v{p, buffer, pals, lines, {}, false, {}, 0, art, beyond};
    enterViewingScreen(v, true);
    v.autoscroll = p.settings.autoScroll();
    // The smooth viewer needs a text longer than the screen and an 80x25 screen.
    if (p.settings.smoothScroll() && movable(v) && v.screen.rows == 25 && v.screen.columns == 80) {
        runSmoothViewer(v);
    } else {
        int32_t top = 0;
        for (;;) {
            p.pc.waitRetrace();
            copyScreenful(v, static_cast<uint32_t>(top), v.screen.rows);
            if (top == lastTop(v)) v.autoscroll = false;
            // While autoscroll runs, the host is not told that the text is shown whole.
            if (!v.autoscroll) p.pc.host().viewShownWhole(p.pc);
            moveByKeys(v, top);
            if (actOnKeys(v, top)) break;
        }
    }
    // The end key must come up before returning, so that the caller does not see it too.
    waitEndKeysUp(p);
}

}  // namespace qv
