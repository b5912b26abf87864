// What the terminal backend sends: bytes for a full redraw of an 80x25 text screen in each
// colour depth, for the same screen scrolled by one line, and for a RIPscrip screen in each
// pixel protocol; with each, the milliseconds those bytes take through a line of 1 MB/s.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "backends/headless/headless_host.h"
#include "backends/terminal/terminal_cells.h"
#include "backends/terminal/terminal_pixels.h"
#include "bgi/bgi.h"
#include "dos/files.h"
#include "formats/rip/rip_interpreter.h"
#include "machine/renderer.h"
#include "view/rip/rip_viewer.h"

namespace {

// An 80x25 screen like drawn art: shade, block and half-block characters and letters, the
// colours changing every few cells, as a pseudo-random sequence that is the same every run.
void artScreen(qv::Video& v, int firstRow) {
    static const uint8_t kChars[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, ' ', 'a', 0xFA, 0xC4};
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    uint8_t attr = 0x07;
    for (int row = 0; row < 25 + firstRow; ++row)
        for (int col = 0; col < 80; ++col) {
            if (next() % 3 == 0) attr = static_cast<uint8_t>(next() & 0x7F);
            const uint8_t ch = kChars[next() % sizeof kChars];
            if (row < firstRow) continue;
            v.textMemory()[((row - firstRow) * 80 + col) * 2] = ch;
            v.textMemory()[((row - firstRow) * 80 + col) * 2 + 1] = attr;
        }
}

void report(benchmark::State& state, size_t bytes) {
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["ms_at_1MBps"] = static_cast<double>(bytes) / 1000.0;
}

void BM_TerminalFullRedraw80x25(benchmark::State& state) {
    qv::Video v;
    v.biosSetMode(3);
    v.setCursorVisible(false);
    artScreen(v, 0);
    qv::CellScreen cells;
    qv::textCells(v, 0, &cells);
    std::string out;
    for (auto _ : state) {
        qv::CellPainter painter(static_cast<qv::ColorDepth>(state.range(0)));
        out.clear();
        painter.paint(cells, &out);
        benchmark::DoNotOptimize(out.data());
    }
    report(state, out.size());
}
// 0 24-bit colour, 1 256 colours, 2 16 colours.
BENCHMARK(BM_TerminalFullRedraw80x25)->Arg(0)->Arg(1)->Arg(2);

void BM_TerminalScrollOneLine(benchmark::State& state) {
    qv::Video v;
    v.biosSetMode(3);
    v.setCursorVisible(false);
    artScreen(v, 0);
    qv::CellScreen before, after;
    qv::textCells(v, 0, &before);
    artScreen(v, 1);
    qv::textCells(v, 0, &after);
    std::string out;
    for (auto _ : state) {
        qv::CellPainter painter;
        std::string first;
        painter.paint(before, &first);
        out.clear();
        painter.paint(after, &out);
        benchmark::DoNotOptimize(out.data());
    }
    report(state, out.size());
}
BENCHMARK(BM_TerminalScrollOneLine);

// Our example RIPscrip scene drawn on the EGA screen, as the viewer shows it.
qv::RgbImage ripScreen() {
    std::vector<uint8_t> scene;
    qv::readWholeFile(std::string(QV_SOURCE_DIR) + "/examples/night_harbour.rip", &scene, 1u << 20);
    qv::HeadlessHost host;
    host.setEndsRun(false);
    qv::Pc pc(host);
    qv::Program program(pc);
    qv::MachinePacing pacing(program);
    qv::Bgi bgi(pc.video());
    int driver = qv::bgi::EGA, mode = qv::bgi::EGAHI;
    bgi.initgraph(&driver, &mode, "");
    qv::RipMemoryInput input(scene);
    qv::RipInterpreter(bgi, input, pacing, program.ripColor, 0).run();
    qv::RgbImage picture;
    qv::renderScreen(pc.video(), 0, &picture);
    return picture;
}

void BM_TerminalRipScreen(benchmark::State& state) {
    const qv::RgbImage picture = ripScreen();
    const auto protocol = static_cast<qv::PixelProtocol>(state.range(0));
    std::string out;
    for (auto _ : state) {
        switch (protocol) {
            case qv::PixelProtocol::Kitty:
                out = qv::kittyImage(picture, 80, 30, qv::KittyPayload::Png);
                break;
            case qv::PixelProtocol::Sixel:
                out = qv::sixelImage(picture);
                break;
            case qv::PixelProtocol::Iterm:
                out = qv::itermImage(picture, 80, 30);
                break;
            case qv::PixelProtocol::Blocks: {
                // An 80x30 terminal: the 4:3 monitor in 80x60 half cells.
                qv::RgbImage fitted;
                qv::resizePicture(picture, 80, 60, &fitted);
                qv::CellScreen cells;
                qv::halfBlockCells(fitted, &cells);
                qv::CellPainter painter;
                out.clear();
                painter.paint(cells, &out);
                break;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(picture.width == 640 ? "640x350" : "?");
    report(state, out.size());
}
// 0 kitty (PNG), 1 sixel, 2 iTerm2, 3 half blocks.
BENCHMARK(BM_TerminalRipScreen)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
