// The fills and the image copies work a row or a span at a time; here they are checked
// against plain pixel-by-pixel versions of the same rules on random screens, viewports and
// shapes, so that the faster forms draw exactly the same pixels.
#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <utility>

#include "support/bgi_test_support.h"

namespace qv::testing {
namespace {

constexpr int kW = Bgi::kWidth, kH = Bgi::kHeight;

class BgiSpansTest : public BgiTest {
  protected:
    std::vector<uint8_t> screen() const {
        const uint8_t* m = video.graphicsMemory();
        return std::vector<uint8_t>(m, m + kW * kH);
    }
    void load(const std::vector<uint8_t>& pixels) {
        std::copy(pixels.begin(), pixels.end(), video.graphicsMemory());
    }
    // A fresh screen of noise and random lines in the border colour, seen through a random
    // viewport; returns the viewport.
    bgi::viewporttype randomScreen(int border) {
        g.graphdefaults();
        g.cleardevice();
        for (int i = 0; i < 200; ++i) g.putpixel(pick(0, kW - 1), pick(0, kH - 1), pick(0, 15));
        g.setcolor(border);
        for (int i = 0; i < 40; ++i)
            g.line(pick(0, kW - 1), pick(0, kH - 1), pick(0, kW - 1), pick(0, kH - 1));
        const int l = pick(0, 300), t = pick(0, 150);
        g.setviewport(l, t, pick(l, kW - 1), pick(t, kH - 1), pick(0, 1));
        bgi::viewporttype v;
        g.getviewsettings(&v);
        return v;
    }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    std::mt19937 rng{20240611};
};

// Pixel by pixel: 4-connected pixels not of the border colour inside the clip, where the
// viewport's outermost columns carry the fill sideways only; painted with the pattern.
std::vector<uint8_t> floodByPixels(std::vector<uint8_t> px, const bgi::viewporttype& v, int x,
                                   int y, int border, const uint8_t pattern[8], int color) {
    const int left = v.clip ? v.left : 0, right = v.clip ? v.right : kW - 1;
    const int top = v.clip ? v.top : 0, bottom = v.clip ? v.bottom : kH - 1;
    x += v.left, y += v.top;
    if (x < left || x > right || y < top || y > bottom || px[y * kW + x] == border) return px;
    std::vector<uint8_t> in(kW * kH, 0);
    std::deque<std::pair<int, int>> queue{{x, y}};
    in[y * kW + x] = 1;
    while (!queue.empty()) {
        auto [cx, cy] = queue.front();
        queue.pop_front();
        auto visit = [&](int nx, int ny) {
            if (nx < left || nx > right || ny < top || ny > bottom) return;
            if (in[ny * kW + nx] || px[ny * kW + nx] == border) return;
            in[ny * kW + nx] = 1;
            queue.push_back({nx, ny});
        };
        visit(cx - 1, cy), visit(cx + 1, cy);
        if (cx > left && cx < right) visit(cx, cy - 1), visit(cx, cy + 1);
    }
    for (int i = 0; i < kW * kH; ++i)
        if (in[i]) px[i] = (pattern[(i / kW) & 7] >> (7 - (i % kW & 7))) & 1 ? color : 0;
    return px;
}

TEST_F(BgiSpansTest, FloodFillMatchesAPixelByPixelFill) {
    const uint8_t pattern[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    for (int round = 0; round < 30; ++round) {
        const int border = pick(0, 15);
        const bgi::viewporttype v = randomScreen(border);
        const int color = pick(0, 15);
        g.setfillpattern(pattern, color);
        const int x = pick(-5, 330), y = pick(-5, 200);
        const std::vector<uint8_t> expected =
            floodByPixels(screen(), v, x, y, border, pattern, color);
        g.floodfill(x, y, border);
        ASSERT_EQ(screen(), expected) << "round " << round;
    }
}

// Pixel by pixel: every pixel centre on a row between pairs of edge crossings, an edge
// counting on the rows from its upper end up to, not including, its lower end.
std::vector<uint8_t> polygonByPixels(std::vector<uint8_t> px,
                                     const std::vector<bgi::pointtype>& pts,
                                     const bgi::viewporttype& v, int color) {
    for (int y = 0; y < kH; ++y) {
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            const double ax = pts[i].x + v.left, ay = pts[i].y + v.top;
            const double bx = pts[(i + 1) % pts.size()].x + v.left,
                         by = pts[(i + 1) % pts.size()].y + v.top;
            if ((ay <= y && by > y) || (by <= y && ay > y))
                xs.push_back(ax + (y - ay) * (bx - ax) / (by - ay));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(xs[i])); x <= std::floor(xs[i + 1]); ++x) {
                const bool inside = v.clip
                                        ? x >= v.left && x <= v.right && y >= v.top && y <= v.bottom
                                        : x >= 0 && x < kW;
                if (inside) px[y * kW + x] = static_cast<uint8_t>(color);
            }
    }
    return px;
}

TEST_F(BgiSpansTest, PolygonFillMatchesAPixelByPixelFill) {
    for (int round = 0; round < 30; ++round) {
        const bgi::viewporttype v = randomScreen(pick(1, 15));
        std::vector<bgi::pointtype> pts(static_cast<size_t>(pick(3, 60)));
        for (auto& p : pts)
            p = {static_cast<int16_t>(pick(-50, kW + 50)),
                 static_cast<int16_t>(pick(-50, kH + 50))};
        const int color = pick(1, 15);
        g.setfillstyle(bgi::SOLID_FILL, color);
        g.setcolor(0);  // no outline: the fill alone
        const std::vector<uint8_t> expected = polygonByPixels(screen(), pts, v, color);
        g.fillpoly(static_cast<int>(pts.size()), pts.data());
        ASSERT_EQ(screen(), expected) << "round " << round;
    }
}

// Copies of random rectangles, partly off the screen, pasted in every mode at random places
// through random viewports, against getpixel and putpixel one pixel at a time.
TEST_F(BgiSpansTest, ImageCopiesMatchPixelByPixelCopies) {
    for (int round = 0; round < 40; ++round) {
        const bgi::viewporttype v = randomScreen(pick(0, 15));
        const int l = pick(-40, kW), t = pick(-40, kH);
        const int r = l + pick(0, 300), b = t + pick(0, 200);
        std::vector<uint8_t> block(g.imageBytes(l, t, r, b));
        ASSERT_TRUE(g.getimage(l, t, r, b, block.data(), block.size()));
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) {
                const size_t planeBytes = static_cast<size_t>((r - l + 1 + 7) / 8);
                const uint8_t* row = block.data() + 4 + static_cast<size_t>(y - t) * 4 * planeBytes;
                int color = 0;
                for (int plane = 0; plane < 4; ++plane)
                    if (row[plane * planeBytes + (x - l) / 8] & (0x80 >> ((x - l) & 7)))
                        color |= 1 << plane;
                ASSERT_EQ(color, g.getpixel(x, y)) << "round " << round;
            }
        const int op = pick(bgi::COPY_PUT, bgi::NOT_PUT);
        const int px = pick(-100, kW), py = pick(-100, kH);
        std::vector<uint8_t> expected = screen();
        for (int y = 0; y <= b - t; ++y)
            for (int x = 0; x <= r - l; ++x) {
                const int sx = px + x + v.left, sy = py + y + v.top;
                const bool inside =
                    sx >= 0 && sy >= 0 && sx < kW && sy < kH &&
                    (!v.clip || (sx >= v.left && sx <= v.right && sy >= v.top && sy <= v.bottom));
                if (!inside) continue;
                const int c = g.getpixel(l + x, t + y);
                uint8_t& d = expected[sy * kW + sx];
                const int results[] = {c, d ^ c, d | c, d & c, ~c & 15};
                d = static_cast<uint8_t>(results[op]);
            }
        g.putimage(px, py, block.data(), block.size(), op);
        ASSERT_EQ(screen(), expected) << "round " << round << " op " << op;
    }
}

}  // namespace
}  // namespace qv::testing
