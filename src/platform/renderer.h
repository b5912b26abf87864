// The one renderer: turns the video state into an RGB picture of the whole screen at the
// mode's own resolution. Every backend and every snapshot uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/video.h"

namespace qv {

// The screen picture: one 0x00RRGGBB word per pixel, row after row.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A 6-bit DAC value as an 8-bit component.
inline uint8_t dacTo8(uint8_t v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// frameCount drives the blink phase of text (characters blink every 32 frames, the cursor
// every 16).
void renderScreen(const Video& video, uint64_t frameCount, RgbImage* out);

}  // namespace qv
