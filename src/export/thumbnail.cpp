#include "export/thumbnail.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/screen_capture.h"

namespace qv {

namespace {

// One source pixel's share of a target pixel along one axis.
struct Share {
    int source;
    float weight;
};

// For each of the target pixels along an axis, the source pixels it covers and how much
// of each: the target pixel spans [t * from / to, (t + 1) * from / to) source pixels.
std::vector<std::vector<Share>> sharesAlong(int from, int to) {
    std::vector<std::vector<Share>> shares(to);
    const double step = static_cast<double>(from) / to;
    for (int t = 0; t < to; ++t) {
        const double begin = t * step, end = (t + 1) * step;
        for (int s = static_cast<int>(begin); s < from && s < end; ++s) {
            const double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
            if (covered > 0) shares[t].push_back({s, static_cast<float>(covered / step)});
        }
    }
    return shares;
}

struct Rgb {
    float r = 0, g = 0, b = 0;
    void add(uint32_t pixel, float w) {
        r += w * ((pixel >> 16) & 0xFF);
        g += w * ((pixel >> 8) & 0xFF);
        b += w * (pixel & 0xFF);
    }
    void add(const Rgb& c, float w) {
        r += w * c.r;
        g += w * c.g;
        b += w * c.b;
    }
    uint32_t pixel() const {
        auto channel = [](float v) {
            return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
        };
        return channel(r) << 16 | channel(g) << 8 | channel(b);
    }
};

}  // namespace

void scaleToFit(const RgbImage& in, int size, RgbImage* out) {
    const int longer = std::max(in.width, in.height);
    if (longer <= size || in.width <= 0 || in.height <= 0) {
        *out = in;
        return;
    }
    const double factor = static_cast<double>(size) / longer;
    const int width = std::clamp(static_cast<int>(std::lround(in.width * factor)), 1, size);
    const int height = std::clamp(static_cast<int>(std::lround(in.height * factor)), 1, size);
    const auto columns = sharesAlong(in.width, width);
    const auto rows = sharesAlong(in.height, height);
    // Across first, every source row to the target width, then down.
    std::vector<Rgb> across(static_cast<size_t>(in.height) * width);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < width; ++x)
            for (const Share& s : columns[x])
                across[static_cast<size_t>(y) * width + x].add(in.at(s.source, y), s.weight);
    out->width = width;
    out->height = height;
    out->pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb sum;
            for (const Share& s : rows[y])
                sum.add(across[static_cast<size_t>(s.source) * width + x], s.weight);
            out->pixels[static_cast<size_t>(y) * width + x] = sum.pixel();
        }
}

bool writeThumbnailPng(const RgbImage& image, int size, const std::string& outPath) {
    RgbImage small;
    scaleToFit(image, size, &small);
    return writePng(small, outPath);
}

}  // namespace qv
