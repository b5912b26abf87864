// Whole frames of the moving text views: the BIN viewer panning over a 160x50 dump and the
// smooth viewer gliding through a long text, each with the renderer's picture of the frame,
// which is what a frame costs the window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dos/files.h"
#include "machine/renderer.h"
#include "machine/video.h"
#include "view/glide.h"

namespace {

// One glide step along an axis held toward its far end, bouncing back at the ends.
void glideHeld(qv::GlideAxis& axis, int& tick) {
    tick ^= 1;
    const bool forward = axis.velocity >= 0;
    qv::glideScroll(axis, !forward, forward, true, true, tick, 20);
}

void BM_BinPanFrame(benchmark::State& state) {
    std::vector<uint8_t> dump;
    qv::readWholeFile(std::string(QV_SOURCE_DIR) + "/examples/wide_hills.bin", &dump, 1u << 20);
    constexpr int kWidth = 160, kHeight = 50;
    qv::Video video;
    video.biosSetMode(3);
    std::copy_n(dump.begin(), std::min<size_t>(dump.size(), qv::Video::kTextMemoryBytes),
                video.textMemory());
    video.setEightPixelCells(true);
    video.setLineOffset(kWidth);
    qv::GlideAxis x{0, 0, (kWidth - 80) * 8 - 1}, y{0, 0, (kHeight - 25) * 16 - 1};
    int tick = 0;
    uint64_t frame = 0;
    qv::RgbImage image;
    for (auto _ : state) {
        glideHeld(x, tick);
        glideHeld(y, tick);
        const int32_t px = std::clamp(x.position, 0, x.maxPosition);
        const int32_t py = std::clamp(y.position, 0, y.maxPosition);
        video.setStartAddress(static_cast<uint16_t>(px / 8 + (py / 16) * kWidth));
        video.setPixelPan(static_cast<uint8_t>(px % 8));
        video.setPresetRowScan(static_cast<uint8_t>(py % 16));
        qv::renderScreen(video, frame++, &image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BinPanFrame)->Unit(benchmark::kMicrosecond);

// The smooth viewer's screen moves by the preset row scan and one text row copied in: the
// renderer's part of such a frame, 80x25 with 9-pixel cells.
void BM_SmoothScrollFramePicture(benchmark::State& state) {
    qv::Video video;
    video.biosSetMode(3);
    for (uint32_t i = 0; i < qv::Video::kTextMemoryBytes; i += 2) {
        video.textMemory()[i] = static_cast<uint8_t>(0xB0 + (i / 2) % 48);
        video.textMemory()[i + 1] = static_cast<uint8_t>(i * 7);
    }
    qv::GlideAxis axis{0, 0, 25 * 16 - 1};
    int tick = 0;
    uint64_t frame = 0;
    qv::RgbImage image;
    for (auto _ : state) {
        glideHeld(axis, tick);
        const int32_t shown = std::clamp(axis.position, 0, axis.maxPosition);
        video.setPresetRowScan(static_cast<uint8_t>(shown % 16));
        qv::renderScreen(video, frame++, &image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmoothScrollFramePicture)->Unit(benchmark::kMicrosecond);

}  // namespace
