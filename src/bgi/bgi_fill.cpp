// Fills: the twelve fill patterns and the user pattern, bars, filled polygons and the
// border-colour flood fill. Patterns are aligned to the screen and opaque: their clear bits
// take the background colour 0. Fills are drawn in copy mode.
#include <algorithm>
#include <cmath>

#include "bgi/bgi.h"

namespace qv {

using namespace bgi;

namespace {

constexpr uint8_t kFillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

}  // namespace

void Bgi::setfillstyle(int pattern, int color) {
    if (pattern < EMPTY_FILL || pattern >= USER_FILL) {
        result_ = grError;
        return;
    }
    fill_ = {pattern, color & 15};
}

void Bgi::setfillpattern(const uint8_t* upattern, int color) {
    std::copy(upattern, upattern + 8, userPattern_.begin());
    fill_ = {USER_FILL, color & 15};
}

void Bgi::getfillpattern(uint8_t* pattern) const {
    std::copy(userPattern_.begin(), userPattern_.end(), pattern);
}

uint8_t Bgi::patternRow(int y) const {
    return fill_.pattern == USER_FILL ? userPattern_[static_cast<size_t>(y & 7)]
                                      : kFillPatterns[fill_.pattern][y & 7];
}

void Bgi::fillSpan(int y, int x1, int x2) {
    if (!active_) return;
    if (x1 > x2) std::swap(x1, x2);
    int left = view_.clip ? view_.left : 0, right = view_.clip ? view_.right : kWidth - 1;
    int top = view_.clip ? view_.top : 0, bottom = view_.clip ? view_.bottom : kHeight - 1;
    if (y < top || y > bottom) return;
    x1 = std::max(x1, left);
    x2 = std::min(x2, right);
    uint8_t row = patternRow(y);
    uint8_t* line = pixels() + y * kWidth;
    for (int x = x1; x <= x2; ++x)
        line[x] = (row >> (7 - (x & 7))) & 1 ? static_cast<uint8_t>(fill_.color) : uint8_t{0};
}

void Bgi::bar(int left, int top, int right, int bottom) {
    if (top > bottom) std::swap(top, bottom);
    for (int y = top; y <= bottom; ++y)
        fillSpan(y + view_.top, left + view_.left, right + view_.left);
}

void Bgi::bar3d(int left, int top, int right, int bottom, int depth, int topflag) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    bar(left, top, right, bottom);
    rectangle(left, top, right, bottom);
    if (depth == 0) return;
    line(right, bottom, right + depth, bottom - depth);
    line(right + depth, bottom - depth, right + depth, top - depth);
    if (!topflag) return;
    line(right, top, right + depth, top - depth);
    line(left, top, left + depth, top - depth);
    line(left + depth, top - depth, right + depth, top - depth);
}

// Scan-line fill in screen coordinates: on every row, each edge that spans the row (its
// upper end included, its lower end not) gives a crossing, and the pixels whose centres lie
// between pairs of crossings are filled; the outline drawn afterwards covers the rest. The
// edges are taken in order of their first row, and only those spanning the row are looked at.
void Bgi::fillPolygon(const std::vector<PointF>& pts) {
    if (pts.size() < 2) return;
    struct Edge {
        PointF a, b;
        int firstRow, lastRow;
    };
    std::vector<Edge> edges;
    for (size_t i = 0; i < pts.size(); ++i) {
        const PointF& a = pts[i];
        const PointF& b = pts[(i + 1) % pts.size()];
        if (a.y == b.y) continue;  // a level edge spans no row
        const double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
        edges.push_back(
            {a, b, static_cast<int>(std::ceil(low)), static_cast<int>(std::ceil(high)) - 1});
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& l, const Edge& r) { return l.firstRow < r.firstRow; });
    double top = pts[0].y, bottom = pts[0].y;
    for (const PointF& p : pts) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    int minY = std::max(static_cast<int>(std::ceil(top)), 0);
    int maxY = std::min(static_cast<int>(std::floor(bottom)), kHeight - 1);
    std::vector<const Edge*> active;
    std::vector<double> xs;
    size_t next = 0;
    for (int y = minY; y <= maxY; ++y) {
        while (next < edges.size() && edges[next].firstRow <= y) active.push_back(&edges[next++]);
        std::erase_if(active, [y](const Edge* e) { return e->lastRow < y; });
        xs.clear();
        for (const Edge* e : active)
            xs.push_back(e->a.x + (y - e->a.y) * (e->b.x - e->a.x) / (e->b.y - e->a.y));
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            int x1 = static_cast<int>(std::ceil(xs[i])),
                x2 = static_cast<int>(std::floor(xs[i + 1]));
            if (x1 <= x2) fillSpan(y, x1, x2);
        }
    }
}

void Bgi::fillpoly(int numpoints, const pointtype* points) {
    if (numpoints < 2) return;
    std::vector<PointF> screen;
    for (int i = 0; i < numpoints; ++i)
        screen.push_back({static_cast<double>(points[i].x + view_.left),
                          static_cast<double>(points[i].y + view_.top)});
    fillPolygon(screen);
    // An outline in colour 0 is left out: the fill's own edge pixels stay, as RIPscrip
    // screens drawn by the classic terminal show them.
    if (color_ == 0) return;
    drawpoly(numpoints, points);
    if (points[0].x != points[numpoints - 1].x || points[0].y != points[numpoints - 1].y)
        line(points[numpoints - 1].x, points[numpoints - 1].y, points[0].x, points[0].y);
}

// Scan-line seed fill over 4-connected pixels that are not of the border colour, a span at
// a time. The area is found first and painted afterwards, so that painted pixels of the
// border colour do not change what the search sees.
void Bgi::floodfill(int x, int y, int border) {
    if (!active_) return;
    x += view_.left, y += view_.top;
    if (!inClip(x, y)) return;
    border &= 15;
    const uint8_t* px = pixels();
    if (px[y * kWidth + x] == border) return;
    int left = view_.clip ? view_.left : 0, right = view_.clip ? view_.right : kWidth - 1;
    int top = view_.clip ? view_.top : 0, bottom = view_.clip ? view_.bottom : kHeight - 1;
    // Closed: a border pixel, or one already in a run.
    std::vector<uint8_t> closed(kWidth * kHeight);
    for (size_t i = 0; i < closed.size(); ++i) closed[i] = px[i] == border;
    struct Run {
        int y, x1, x2;
    };
    std::vector<Run> runs;
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        auto [sx, sy] = stack.back();
        stack.pop_back();
        uint8_t* row = closed.data() + sy * kWidth;
        if (row[sx]) continue;
        int x1 = sx, x2 = sx;
        while (x1 > left && !row[x1 - 1]) --x1;
        while (x2 < right && !row[x2 + 1]) ++x2;
        std::fill(row + x1, row + x2 + 1, uint8_t{1});
        runs.push_back({sy, x1, x2});
        // The viewport's outermost columns do not carry the fill up or down, so that a
        // fill does not creep round a drawing along the edge.
        const int from = std::max(x1, left + 1), to = std::min(x2, right - 1);
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < top || ny > bottom) continue;
            const uint8_t* near = closed.data() + ny * kWidth;
            // One seed at the start of every open stretch of the neighbouring row.
            for (int nx = from; nx <= to;) {
                while (nx <= to && near[nx]) ++nx;
                if (nx > to) break;
                stack.push_back({nx, ny});
                while (nx <= to && !near[nx]) ++nx;
            }
        }
    }
    for (const Run& r : runs) fillSpan(r.y, r.x1, r.x2);
}

}  // namespace qv
