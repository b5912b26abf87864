// Lines and outlines: the four line styles and user patterns, thickness 1 and 3, the write
// mode (copy or XOR), rectangles and polylines.
#include <cstdlib>

#include "platform/bgi/bgi.h"

namespace qv {

using namespace bgi;

namespace {

constexpr std::array<uint16_t, 4> kStylePatterns = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

}  // namespace

void Bgi::setlinestyle(int linestyle, unsigned upattern, int thickness) {
    if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE ||
        (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        result_ = grError;
        return;
    }
    line_.linestyle = linestyle;
    line_.thickness = thickness;
    line_.upattern = static_cast<uint16_t>(upattern);
}

uint16_t Bgi::linePattern() const {
    return line_.linestyle == USERBIT_LINE ? line_.upattern
                                           : kStylePatterns[static_cast<size_t>(line_.linestyle)];
}

// One pixel wide Bresenham line in screen coordinates; the pattern's bits, from the top
// one, decide pixel by pixel along the line whether it is drawn.
void Bgi::thinLine(int x1, int y1, int x2, int y2, uint16_t pattern, bool useMode, int offX,
                   int offY) {
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx - dy;
    int bit = 15;
    for (;;) {
        if (pattern & (1u << bit)) {
            if (useMode)
                plot(x1 + offX, y1 + offY, color_);
            else
                plotCopy(x1 + offX, y1 + offY, color_);
        }
        bit = (bit + 15) & 15;
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 > -dy) err -= dy, x1 += sx;
        if (e2 < dx) err += dx, y1 += sy;
    }
}

// A thick line is three thin lines side by side, across its main direction.
void Bgi::drawLine(int x1, int y1, int x2, int y2, uint16_t pattern, bool thick, bool useMode) {
    x1 += view_.left, x2 += view_.left;
    y1 += view_.top, y2 += view_.top;
    thinLine(x1, y1, x2, y2, pattern, useMode, 0, 0);
    if (!thick) return;
    bool flat = std::abs(x2 - x1) >= std::abs(y2 - y1);
    for (int side : {-1, 1})
        thinLine(x1, y1, x2, y2, pattern, useMode, flat ? 0 : side, flat ? side : 0);
}

void Bgi::line(int x1, int y1, int x2, int y2) {
    drawLine(x1, y1, x2, y2, linePattern(), line_.thickness == THICK_WIDTH, true);
}

void Bgi::lineto(int x, int y) {
    line(cpX_, cpY_, x, y);
    moveto(x, y);
}

void Bgi::linerel(int dx, int dy) {
    lineto(cpX_ + dx, cpY_ + dy);
}

// Thin rectangles leave each corner to one side only, so that XOR mode keeps the corners.
void Bgi::rectangle(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (left == right || top == bottom) {
        line(left, top, right, bottom);
        return;
    }
    if (line_.thickness == THICK_WIDTH) {
        line(left, top, right, top);
        line(right, top, right, bottom);
        line(right, bottom, left, bottom);
        line(left, bottom, left, top);
        return;
    }
    line(left, top, right, top);
    if (bottom - top > 1) line(right, top + 1, right, bottom - 1);
    line(right, bottom, left, bottom);
    if (bottom - top > 1) line(left, bottom - 1, left, top + 1);
}

void Bgi::drawpoly(int numpoints, const pointtype* points) {
    for (int i = 1; i < numpoints; ++i)
        line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

}  // namespace qv
