// The renderer: one whole screen picture from the video state, per text size and for the
// graphics modes. A 70 Hz frame lasts 14.3 ms; the target for a text frame is 2% of it.
#include <benchmark/benchmark.h>

#include "machine/renderer.h"
#include "machine/video.h"

namespace {

void fillText(qv::Video& v) {
    for (uint32_t i = 0; i < qv::Video::kTextMemoryBytes; i += 2) {
        v.textMemory()[i] = static_cast<uint8_t>(0xB0 + (i / 2) % 48);
        v.textMemory()[i + 1] = static_cast<uint8_t>(i * 7);
    }
}

void BM_RenderText(benchmark::State& state) {
    qv::Video v;
    const int setup = static_cast<int>(state.range(0));
    // 0: 80x25, 1: 80x28, 2: 80x43, 3: 80x50, 4-7: the 132-column modes.
    static const uint8_t kScanCode[4] = {2, 2, 1, 2};
    static const int kFont[4] = {16, 14, 8, 8};
    if (setup < 4) {
        v.biosSelectScanLines(kScanCode[setup]);
        v.biosSetMode(3);
        v.biosLoadRomFont(kFont[setup]);
    } else {
        v.vesaSetMode(static_cast<uint16_t>(0x109 + setup - 4));
    }
    fillText(v);
    qv::RgbImage image;
    uint64_t frame = 0;
    for (auto _ : state) {
        qv::renderScreen(v, frame++, &image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetLabel(std::to_string(v.textColumns()) + "x" + std::to_string(v.textRows()));
}
BENCHMARK(BM_RenderText)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

void BM_RenderGraphics(benchmark::State& state) {
    qv::Video v;
    const uint16_t mode = static_cast<uint16_t>(state.range(0));
    if (mode < 0x100)
        v.biosSetMode(static_cast<uint8_t>(mode));
    else
        v.vesaSetMode(mode);
    qv::RgbImage image;
    for (auto _ : state) {
        qv::renderScreen(v, 0, &image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetLabel(std::to_string(v.pixelWidth()) + "x" + std::to_string(v.pixelHeight()));
}
BENCHMARK(BM_RenderGraphics)
    ->Arg(0x13)
    ->Arg(0x10)
    ->Arg(0x107)
    ->Arg(0x11B)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
