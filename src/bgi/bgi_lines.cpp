// Lines and outlines: the four line styles and user patterns, thickness 1 and 3, the write
// mode (copy or XOR), rectangles and polylines.
#include <cstdlib>

#include "bgi/bgi.h"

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

// One pixel wide Bresenham line in screen coordinates, always drawn from its upper end
// down, so that a line and its reverse cover the same pixels. The error term starts at half
// a step and the minor step is taken when it reaches a whole one. The pattern's bits, from
// the lowest one, decide pixel by pixel along the line whether it is drawn.
void Bgi::thinLine(int x1, int y1, int x2, int y2, uint16_t pattern, bool useMode, int offX,
                   int offY) {
    if (y2 < y1) std::swap(x1, x2), std::swap(y1, y2);
    const int dx = std::abs(x2 - x1), dy = y2 - y1;
    const int sx = x2 >= x1 ? 1 : -1;
    const bool flat = dx >= dy;
    const int den = flat ? dx : dy, add = flat ? dy : dx;
    int num = den >> 1;
    int x = x1 + offX, y = y1 + offY;
    for (int c = 0; c <= den; ++c) {
        if ((pattern >> (c & 15)) & 1) {
            if (useMode)
                plot(x, y, color_);
            else
                plotCopy(x, y, color_);
        }
        num += add;
        if (num >= den) {
            num -= den;
            if (flat)
                ++y;
            else
                x += sx;
        }
        if (flat)
            x += sx;
        else
            ++y;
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
    // The sides leave out the corners but keep the pattern's phase of sides drawn from the
    // top corner down.
    const uint16_t p = linePattern();
    const uint16_t side = static_cast<uint16_t>((p >> 1) | (p << 15));
    line(left, top, right, top);
    if (bottom - top > 1) drawLine(right, top + 1, right, bottom - 1, side, false, true);
    line(right, bottom, left, bottom);
    if (bottom - top > 1) drawLine(left, bottom - 1, left, top + 1, side, false, true);
}

void Bgi::drawpoly(int numpoints, const pointtype* points) {
    for (int i = 1; i < numpoints; ++i)
        line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

}  // namespace qv
