// Circles, ellipses and arcs, with the classic angle conventions: degrees counter-clockwise
// from three o'clock, an arc running from its start angle to its end angle. Circles and
// circular arcs are corrected for the EGA's pixel shape. Curves are always solid and are
// drawn in copy mode; the line thickness applies.
#include <cmath>

#include "bgi/bgi.h"

namespace qv {

using namespace bgi;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180;

// The vertical radius of a circle: the EGA's 7750:10000, cut down.
int circleYRadius(int radius) {
    return static_cast<int>(static_cast<long>(radius) * Bgi::kAspectX / Bgi::kAspectY);
}

// A point of the ellipse at an angle in degrees, cut down to whole pixels.
int arcX(int x, int xr, double degrees) {
    return x + static_cast<int>(std::floor(xr * std::cos(degrees * kRadians)));
}
int arcY(int y, int yr, double degrees) {
    return y - static_cast<int>(std::floor(yr * std::sin(degrees * kRadians)));
}

// Walks one quadrant of the ellipse outline from (-xr, 0) to (0, yr) with an integer error
// term, giving each offset (dx <= 0, dy >= 0); the other quadrants are its mirrors.
template <typename Visit>
void ellipseQuadrant(int xr, int yr, Visit visit) {
    const long long xr2 = 2LL * xr * xr, yr2 = 2LL * yr * yr;
    long long x = -xr, y = 0;
    long long dx = (1 + 2 * x) * yr * static_cast<long long>(yr), dy = x * x;
    long long err = dx + dy;
    do {
        visit(static_cast<int>(x), static_cast<int>(y));
        long long e2 = 2 * err;
        if (e2 <= dy) ++y, dy += xr2, err += dy;
        if (e2 >= dx || 2 * err > dy) ++x, dx += yr2, err += dx;
    } while (x < 0);
    for (; y <= yr; ++y) visit(0, static_cast<int>(y));  // the tip of a flat ellipse
}

}  // namespace

// The outline of an ellipse or of an arc of it (angles in degrees counter-clockwise from
// three o'clock; an end before the start runs on through 360). Spans over 349 degrees draw
// the whole ellipse, spans under 2 the straight line between the ends. Thin outlines keep
// the outline's points whose angle (as seen on the round shape) lies in the span; thick ones
// join the points at every whole degree with thick lines. Curves are solid and copied.
void Bgi::ellipsePoints(int x, int y, int stangle, int endangle, int xr, int yr, bool thick) {
    if (stangle == endangle) return;
    xr = std::max(std::abs(xr), 1), yr = std::max(std::abs(yr), 1);
    if (stangle > endangle) endangle += 360;
    const int span = endangle - stangle;
    if (span < 2) {
        auto end = [&](int a, int* px, int* py) {
            *px = x + static_cast<int>(std::lround(xr * std::cos(a * kRadians)));
            *py = y - static_cast<int>(std::lround(yr * std::sin(a * kRadians)));
        };
        int x1, y1, x2, y2;
        end(stangle, &x1, &y1), end(endangle, &x2, &y2);
        drawLine(x1, y1, x2, y2, linePattern(), thick, true);
        return;
    }
    const bool full = span > 349;
    if (full) stangle = 0, endangle = 360;
    if (thick) {
        int px = arcX(x, xr, stangle), py = arcY(y, yr, stangle);
        for (int a = stangle; a <= endangle; ++a) {
            int nx = arcX(x, xr, a), ny = arcY(y, yr, a);
            drawLine(px, py, nx, ny, 0xFFFF, true, false);
            px = nx, py = ny;
        }
        return;
    }
    const double aspect = static_cast<double>(yr) / xr;
    auto inArc = [&](int dx, int dy) {
        if (full) return true;
        int a = static_cast<int>(std::floor(std::atan2(-dy, std::round(dx * aspect)) * 180 / kPi));
        if (a < 0) a += 360;
        return (a >= stangle && a < endangle) || a <= endangle - 360;
    };
    const int sx = x + view_.left, sy = y + view_.top;
    auto put = [&](int dx, int dy) {
        if (inArc(dx, dy)) plotCopy(sx + dx, sy + dy, color_);
    };
    ellipseQuadrant(
        xr, yr, [&](int dx, int dy) { put(-dx, dy), put(dx, dy), put(dx, -dy), put(-dx, -dy); });
}

void Bgi::ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
    ellipsePoints(x, y, stangle, endangle, xradius, yradius, line_.thickness == THICK_WIDTH);
    arcCoords_ = {x,
                  y,
                  arcX(x, xradius, stangle),
                  arcY(y, yradius, stangle),
                  arcX(x, xradius, endangle),
                  arcY(y, yradius, endangle)};
}

void Bgi::circle(int x, int y, int radius) {
    ellipse(x, y, 0, 360, radius, circleYRadius(radius));
}

void Bgi::arc(int x, int y, int stangle, int endangle, int radius) {
    ellipse(x, y, stangle, endangle, radius, circleYRadius(radius));
}

// A wedge runs from the smaller angle to the larger. It is filled as a polygon (the centre
// and the arc at every whole degree), then outlined: the thin arc and the two radii to its
// ends.
void Bgi::wedge(int x, int y, int stangle, int endangle, int xr, int yr) {
    if (stangle == endangle) {
        putpixel(x, y, color_);
        return;
    }
    xr = std::max(std::abs(xr), 1), yr = std::max(std::abs(yr), 1);
    if (stangle > endangle) std::swap(stangle, endangle);
    const bool full = endangle - stangle >= 360;
    double cx = x + view_.left, cy = y + view_.top;
    std::vector<PointF> poly;
    if (!full) poly.push_back({cx, cy});
    for (int a = stangle; a <= endangle; ++a)
        poly.push_back({cx + xr * std::cos(a * kRadians), cy - yr * std::sin(a * kRadians)});
    fillPolygon(poly);
    ellipsePoints(x, y, stangle, endangle, xr, yr, false);
    const int end = endangle % 360;
    drawLine(x, y, arcX(x, xr, stangle), arcY(y, yr, stangle), linePattern(),
             line_.thickness == THICK_WIDTH, true);
    drawLine(x, y, arcX(x, xr, end), arcY(y, yr, end), linePattern(),
             line_.thickness == THICK_WIDTH, true);
}

void Bgi::pieslice(int x, int y, int stangle, int endangle, int radius) {
    if (radius < 1) return;
    wedge(x, y, stangle, endangle, radius, circleYRadius(radius));
}

void Bgi::sector(int x, int y, int stangle, int endangle, int xradius, int yradius) {
    wedge(x, y, stangle, endangle, xradius, yradius);
}

// Filled on the rows the outline's walk reaches, from its left point to its right one,
// then outlined.
void Bgi::fillellipse(int x, int y, int xradius, int yradius) {
    int xr = std::max(std::abs(xradius), 1), yr = std::max(std::abs(yradius), 1);
    const int sx = x + view_.left, sy = y + view_.top;
    int lastRow = -1;
    ellipseQuadrant(xr, yr, [&](int dx, int dy) {
        if (dy == lastRow) return;
        lastRow = dy;
        fillSpan(sy + dy, sx + dx, sx - dx);
        if (dy) fillSpan(sy - dy, sx + dx, sx - dx);
    });
    ellipse(x, y, 0, 360, xradius, yradius);
}

}  // namespace qv
