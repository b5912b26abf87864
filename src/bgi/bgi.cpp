// Start and end of graphics, the viewport, colours, the palette and single pixels.
#include "bgi/bgi.h"

namespace qv {

using namespace bgi;

namespace {

// The EGA's default palette: colour number -> one of its 64 colours.
constexpr std::array<int8_t, kMaxColors> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                            56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

Bgi::Bgi(Video& video) : video_(video) {}

Bgi::~Bgi() = default;

palettetype Bgi::getdefaultpalette() {
    palettetype p;
    p.colors = kDefaultPalette;
    return p;
}

// A null graphdriver counts as DETECT, and DETECT forces EGAHI. Any display code other than 8
// gives grNotDetected. After that, only DETECT, EGA or VGA with EGAHI pass. EGA or VGA with
// another mode gives grInvalidMode (VGA with EGALO gives -10); any other driver gives
// grInvalidDriver. Each failure is also written back through graphdriver.
void Bgi::initgraph(int* graphdriver, int* graphmode, const std::string& /*pathtodriver*/) {
    int driver = graphdriver ? *graphdriver : DETECT;
    int mode = graphmode ? *graphmode : EGAHI;
    if (driver == DETECT) mode = EGAHI;
    if (video_.biosDisplayCode() != 8) {
        result_ = grNotDetected;
        if (graphdriver) *graphdriver = grNotDetected;
        return;
    }
    if ((driver != DETECT && driver != EGA && driver != VGA) || mode != EGAHI) {
        result_ = driver == EGA || driver == VGA ? grInvalidMode : grInvalidDriver;
        if (graphdriver) *graphdriver = result_;
        return;
    }
    // Only the first initgraph of a session records the mode to return to; a second call while
    // active would otherwise record mode 10h itself, and closegraph would then not leave graphics.
    if (!active_) savedMode_ = video_.mode();
    video_.biosSetMode(0x10);
    active_ = true;
    if (graphdriver) *graphdriver = driver == DETECT ? EGA : driver;
    if (graphmode) *graphmode = mode;
    // Runs after active_ is set, because cleardevice does nothing while inactive.
    graphdefaults();
    cleardevice();
    result_ = grOk;
}

void Bgi::graphdefaults() {
    view_ = {0, 0, kWidth - 1, kHeight - 1, true};
    color_ = WHITE;
    bkColor_ = BLACK;
    palette_ = getdefaultpalette();
    // The attribute palette is loaded with the default table on every call, whether or not
    // graphics is active.
    for (int i = 0; i < kMaxColors; ++i)
        video_.setAttributePalette(i, static_cast<uint8_t>(palette_.colors[i]));
    writeMode_ = COPY_PUT;
    cpX_ = cpY_ = 0;
    line_ = {};
    fill_ = {};
    userPattern_.fill(0xFF);
    text_ = {};
    arcCoords_ = {};
}

void Bgi::closegraph() {
    if (!active_) return;
    active_ = false;
    video_.biosSetMode(static_cast<uint8_t>(savedMode_));
}

// Reading the error clears it, so a second call returns grOk unless a new error came in between.
int Bgi::graphresult() {
    int r = result_;
    result_ = grOk;
    return r;
}

void Bgi::getaspectratio(int* xasp, int* yasp) const {
    *xasp = kAspectX;
    *yasp = kAspectY;
}

void Bgi::cleardevice() {
    if (!active_) return;
    // Clears the whole screen, not just the viewport, and sends the current position home.
    std::fill(pixels(), pixels() + kWidth * kHeight, uint8_t{0});
    cpX_ = cpY_ = 0;
}

void Bgi::clearviewport() {
    if (!active_) return;
    // The viewport is in screen coordinates and setviewport keeps it inside the screen, so each
    // row's fill stays inside graphics memory.
    for (int y = view_.top; y <= view_.bottom; ++y)
        std::fill(pixels() + y * kWidth + view_.left, pixels() + y * kWidth + view_.right + 1,
                  uint8_t{0});
    cpX_ = cpY_ = 0;
}

void Bgi::setviewport(int left, int top, int right, int bottom, int clip) {
    // A rejected viewport leaves the old one and the current position unchanged.
    if (left < 0 || top < 0 || right >= kWidth || bottom >= kHeight || left > right ||
        top > bottom) {
        result_ = grError;
        return;
    }
    view_ = {left, top, right, bottom, clip != 0};
    cpX_ = cpY_ = 0;
}

// The background is colour 0 on the screen: its palette entry takes the colour that the
// chosen colour number shows.
void Bgi::setbkcolor(int color) {
    // Only the low four bits count: setbkcolor(17) acts as 1, so entry 0 takes entry 1's colour.
    color &= 15;
    bkColor_ = color;
    palette_.colors[0] = palette_.colors[static_cast<size_t>(color)];
    if (active_) video_.setAttributePalette(0, static_cast<uint8_t>(palette_.colors[0]));
}

void Bgi::setpalette(int colornum, int color) {
    if (colornum < 0 || colornum >= kMaxColors) {
        result_ = grError;
        return;
    }
    // EGA colours are six bits, so 64 becomes 0 and 70 becomes 6.
    palette_.colors[static_cast<size_t>(colornum)] = static_cast<int8_t>(color & 63);
    if (active_) video_.setAttributePalette(colornum, static_cast<uint8_t>(color & 63));
}

void Bgi::setallpalette(const palettetype& palette) {
    int count = std::min<int>(palette.size, kMaxColors);
    for (int i = 0; i < count; ++i) {
        int8_t c = palette.colors[static_cast<size_t>(i)];
        if (c == -1) continue;
        setpalette(i, static_cast<uint8_t>(c));
    }
}

void Bgi::setwritemode(int mode) {
    // Any other mode, OR_PUT included, is ignored without setting an error.
    if (mode == COPY_PUT || mode == XOR_PUT) writeMode_ = mode;
}

// The screen bounds always apply; the viewport bounds apply only while clipping is on.
bool Bgi::inClip(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
    if (!view_.clip) return true;
    return x >= view_.left && x <= view_.right && y >= view_.top && y <= view_.bottom;
}

void Bgi::plotCopy(int x, int y, int color) {
    if (active_ && inClip(x, y)) pixels()[y * kWidth + x] = static_cast<uint8_t>(color & 15);
}

void Bgi::plot(int x, int y, int color) {
    if (!active_ || !inClip(x, y)) return;
    uint8_t& p = pixels()[y * kWidth + x];
    // In XOR mode, pixel 5 with colour 3 becomes 6, and drawing the same colour again restores 5.
    p = static_cast<uint8_t>(writeMode_ == XOR_PUT ? (p ^ color) & 15 : color & 15);
}

void Bgi::putpixel(int x, int y, int color) {
    // Uses copy mode whatever setwritemode chose.
    plotCopy(x + view_.left, y + view_.top, color);
}

int Bgi::getpixel(int x, int y) const {
    x += view_.left;
    y += view_.top;
    // Only the screen bounds are checked, so pixels outside a clipping viewport can still be read.
    // Off-screen pixels read 0, and so does any pixel while graphics is inactive.
    if (!active_ || x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
    return pixels()[y * kWidth + x] & 15;
}

}  // namespace qv
