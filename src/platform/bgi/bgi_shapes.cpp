// Circles, ellipses and arcs, with the classic angle conventions: degrees counter-clockwise
// from three o'clock, an arc running from its start angle to its end angle. Circles and
// circular arcs are corrected for the EGA's pixel shape. Curves are always solid and are
// drawn in copy mode; the line thickness applies.
#include <cmath>

#include "platform/bgi/bgi.h"

namespace qv {

using namespace bgi;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct AngleRange {
    double start = 0;
    double end = 360;
    bool full = true;
};

// Angles wrap at 360; an end at or before the start runs on through 360.
AngleRange angleRange(int stangle, int endangle) {
    AngleRange r;
    if (endangle - stangle >= 360 || stangle - endangle >= 360) return r;
    int s = ((stangle % 360) + 360) % 360;
    int e = ((endangle % 360) + 360) % 360;
    if (e < s || (e == s && endangle != stangle)) e += 360;
    r.start = s;
    r.end = e;
    r.full = e - s >= 360;
    return r;
}

bool inRange(const AngleRange& r, double degrees) {
    if (r.full) return true;
    return (degrees >= r.start && degrees <= r.end) ||
           (degrees + 360 >= r.start && degrees + 360 <= r.end);
}

// The parametric angle of a point of the ellipse, in degrees 0-360.
double pointAngle(int dx, int dy, int xr, int yr) {
    double a = std::atan2(-static_cast<double>(dy) * xr, static_cast<double>(dx) * yr) * 180 / kPi;
    return a < 0 ? a + 360 : a;
}

int roundToInt(double v) {
    return static_cast<int>(std::lround(v));
}

int circleYRadius(int radius) {
    return static_cast<int>((static_cast<long>(radius) * Bgi::kAspectX + Bgi::kAspectY / 2) /
                            Bgi::kAspectY);
}

}  // namespace

// Midpoint ellipse: every point of the outline, each quadrant mirrored, kept when its angle
// lies in the arc. Thick curves add the neighbours of each point.
void Bgi::ellipsePoints(int x, int y, int stangle, int endangle, int xr, int yr, bool thick) {
    x += view_.left, y += view_.top;
    xr = std::abs(xr), yr = std::abs(yr);
    AngleRange range = angleRange(stangle, endangle);
    auto put = [&](int dx, int dy) {
        if (!inRange(range, pointAngle(dx, dy, std::max(xr, 1), std::max(yr, 1)))) return;
        plotCopy(x + dx, y + dy, color_);
        if (!thick) return;
        plotCopy(x + dx - 1, y + dy, color_), plotCopy(x + dx + 1, y + dy, color_);
        plotCopy(x + dx, y + dy - 1, color_), plotCopy(x + dx, y + dy + 1, color_);
    };
    auto four = [&](int dx, int dy) {
        put(dx, dy);
        if (dx) put(-dx, dy);
        if (dy) put(dx, -dy);
        if (dx && dy) put(-dx, -dy);
    };
    if (xr == 0 || yr == 0) {
        for (int d = 0; d <= std::max(xr, yr); ++d) four(xr ? d : 0, yr ? d : 0);
        return;
    }
    double a2 = static_cast<double>(xr) * xr, b2 = static_cast<double>(yr) * yr;
    int dx = 0, dy = yr;
    double d1 = b2 - a2 * yr + 0.25 * a2;
    while (b2 * dx < a2 * dy) {
        four(dx, dy);
        if (d1 < 0) {
            d1 += b2 * (2 * dx + 3);
        } else {
            d1 += b2 * (2 * dx + 3) + a2 * (-2 * dy + 2);
            --dy;
        }
        ++dx;
    }
    double d2 = b2 * (dx + 0.5) * (dx + 0.5) + a2 * (dy - 1.0) * (dy - 1.0) - a2 * b2;
    while (dy >= 0) {
        four(dx, dy);
        if (d2 > 0) {
            d2 += a2 * (-2 * dy + 3);
        } else {
            d2 += b2 * (2 * dx + 2) + a2 * (-2 * dy + 3);
            ++dx;
        }
        --dy;
    }
}

void Bgi::ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
    ellipsePoints(x, y, stangle, endangle, xradius, yradius, line_.thickness == THICK_WIDTH);
    double s = stangle * kPi / 180, e = endangle * kPi / 180;
    arcCoords_ = {x,
                  y,
                  x + roundToInt(xradius * std::cos(s)),
                  y - roundToInt(yradius * std::sin(s)),
                  x + roundToInt(xradius * std::cos(e)),
                  y - roundToInt(yradius * std::sin(e))};
}

void Bgi::circle(int x, int y, int radius) {
    ellipse(x, y, 0, 360, radius, circleYRadius(radius));
}

void Bgi::arc(int x, int y, int stangle, int endangle, int radius) {
    ellipse(x, y, stangle, endangle, radius, circleYRadius(radius));
}

// The filled wedge as a polygon (centre and the arc at one-degree steps), then its outline:
// the arc and the two radii.
void Bgi::wedge(int x, int y, int stangle, int endangle, int xr, int yr) {
    AngleRange range = angleRange(stangle, endangle);
    double cx = x + view_.left, cy = y + view_.top;
    std::vector<PointF> poly;
    if (!range.full) poly.push_back({cx, cy});
    for (double a = range.start;; a += 1) {
        double t = std::min(a, range.end) * kPi / 180;
        poly.push_back({cx + xr * std::cos(t), cy - yr * std::sin(t)});
        if (a >= range.end) break;
    }
    fillPolygon(poly);
    ellipse(x, y, stangle, endangle, xr, yr);
    if (range.full) return;
    bool thick = line_.thickness == THICK_WIDTH;
    drawLine(x, y, arcCoords_.xstart, arcCoords_.ystart, 0xFFFF, thick, false);
    drawLine(x, y, arcCoords_.xend, arcCoords_.yend, 0xFFFF, thick, false);
}

void Bgi::pieslice(int x, int y, int stangle, int endangle, int radius) {
    wedge(x, y, stangle, endangle, radius, circleYRadius(radius));
}

void Bgi::sector(int x, int y, int stangle, int endangle, int xradius, int yradius) {
    wedge(x, y, stangle, endangle, xradius, yradius);
}

void Bgi::fillellipse(int x, int y, int xradius, int yradius) {
    int xr = std::abs(xradius), yr = std::abs(yradius);
    for (int dy = -yr; dy <= yr; ++dy) {
        double f = yr ? 1.0 - static_cast<double>(dy) * dy / (static_cast<double>(yr) * yr) : 1.0;
        int w = roundToInt(xr * std::sqrt(std::max(0.0, f)));
        fillSpan(y + view_.top + dy, x + view_.left - w, x + view_.left + w);
    }
    ellipse(x, y, 0, 360, xradius, yradius);
}

}  // namespace qv
