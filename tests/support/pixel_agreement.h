// How far two pictures of the same art agree, for the comparisons with independent renderers:
// the share of the pixels of the area both pictures have whose colours are within a few steps
// (two renderers may scale 6-bit colours to 8 bits differently).
#pragma once

#include <algorithm>
#include <cstdlib>

#include "machine/renderer.h"

namespace qv::test {

inline double pixelAgreement(const RgbImage& a, const RgbImage& b, int tolerance = 8) {
    const int height = std::min(a.height, b.height);
    const int width = std::min(a.width, b.width);
    if (height <= 0 || width <= 0) return 0;
    size_t same = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = a.at(x, y), q = b.at(x, y);
            bool close = true;
            for (int shift : {16, 8, 0})
                close = close &&
                        std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)) <= tolerance;
            same += close;
        }
    }
    return double(same) / (double(height) * width);
}

}  // namespace qv::test
