// The worst case of each RIPscrip command that can cover the whole screen, one command per
// iteration on a screen prepared beforehand, and a 20 KB file of whole-screen copies and
// pastes (its target: well under a second).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "backends/headless/headless_host.h"
#include "bgi/bgi.h"
#include "formats/rip/rip_interpreter.h"
#include "view/rip/rip_viewer.h"

namespace {

// A screen of vertical walls open at the top and the bottom in turn: a flood fill from the
// left snakes through every column, one narrow span a row.
void drawSerpentine(qv::Bgi& bgi) {
    bgi.setcolor(15);
    for (int x = 1; x < qv::Bgi::kWidth; x += 2)
        bgi.line(x, (x / 2) % 2 ? 1 : 0, x,
                 (x / 2) % 2 ? qv::Bgi::kHeight - 1 : qv::Bgi::kHeight - 2);
}

// A 511-point polygon zigzagging across the whole screen: many crossings on every row.
std::string zigzagPolygon() {
    auto n2 = [](int v) {
        const char* d = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        return std::string{d[v / 36], d[v % 36]};
    };
    std::string cmd = "!|p" + n2(511);
    for (int i = 0; i < 511; ++i) {
        int x = i * 639 / 510;
        int y = i % 2 ? 349 : 0;
        cmd += n2(x) + n2(y);
    }
    return cmd + "\r\n";
}

struct Screen {
    qv::HeadlessHost host;
    qv::Pc pc{host};
    qv::Program program{pc};
    qv::MachinePacing pacing{program};
    qv::Bgi bgi{pc.video()};
    std::vector<uint8_t> prepared;

    Screen() {
        host.setEndsRun(false);
        int driver = qv::bgi::EGA, mode = qv::bgi::EGAHI;
        bgi.initgraph(&driver, &mode, "");
    }
    void run(const std::string& text) {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        qv::RipMemoryInput input(bytes);
        qv::RipInterpreter(bgi, input, pacing, program.ripColor, 0).run();
    }
    void keep() {
        const uint8_t* m = pc.video().graphicsMemory();
        prepared.assign(m, m + qv::Bgi::kWidth * qv::Bgi::kHeight);
    }
    void restore() { std::copy(prepared.begin(), prepared.end(), pc.video().graphicsMemory()); }
};

void benchCommand(benchmark::State& state, const std::string& setup, bool serpentine,
                  const std::string& command) {
    Screen s;
    if (serpentine) drawSerpentine(s.bgi);
    s.run(setup);
    s.keep();
    for (auto _ : state) {
        state.PauseTiming();
        s.restore();
        state.ResumeTiming();
        s.run(command);
    }
}

BENCHMARK_CAPTURE(benchCommand, CopyWholeScreen, "", true, "!|1C0000HR9P0\r\n")
    ->Unit(benchmark::kMillisecond);
// The clipboard lives with one drawing, so pastes are measured after their copy: the paste
// alone is the difference from CopyWholeScreen.
BENCHMARK_CAPTURE(benchCommand, CopyPasteWholeScreen, "", true, "!|1C0000HR9P0|1P0000000\r\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(benchCommand, CopyPasteXorWholeScreen, "", true, "!|1C0000HR9P0|1P0000010\r\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(benchCommand, CopyRowsWholeScreen, "", true, "!|1G0000HR9O0001\r\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(benchCommand, FloodFillEmptyScreen, "", false, "!|S010E|F0A0A0F\r\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(benchCommand, FloodFillSerpentine, "", true, "!|S010E|F02000F\r\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(benchCommand, FloodFillPatternSerpentine, "", true, "!|S080E|F02000F\r\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(benchCommand, PolygonFillZigzag, "", false, "!|S010E" + zigzagPolygon())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(benchCommand, BarWholeScreen, "", false, "!|S010E|B0000HR9P\r\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(benchCommand, FilledOvalWholeScreen, "", false, "!|S010E|o8W4V8W4V\r\n")
    ->Unit(benchmark::kMillisecond);

// 20 KB of whole-screen copies and pastes, as a file of such lines is drawn.
void BM_RipCopyPasteFile20K(benchmark::State& state) {
    std::string file;
    while (file.size() < 20 * 1024) file += "!|1C0000HR9P0|1P0000000\r\n";
    Screen s;
    drawSerpentine(s.bgi);
    for (auto _ : state) s.run(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_RipCopyPasteFile20K)->Unit(benchmark::kMillisecond);

}  // namespace
