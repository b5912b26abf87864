// The text viewers' hot paths: interpreting a 1 MB ANSI file into the scroll-back buffer in
// expanded memory, and the work of one frame of smooth scrolling (glide, window copy of 26
// lines, row scan), with the view moving through many expanded-memory pages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "backends/headless/headless_host.h"
#include "dos/files.h"
#include "formats/byte_stream.h"
#include "formats/text/ansi_interpreter.h"
#include "formats/text/text_canvas.h"
#include "screen/machine_setup.h"
#include "view/glide.h"
#include "view/text/line_viewer.h"
#include "view/text/scrollback_target.h"
#include "view/text/smooth_viewer.h"

namespace {

// Our own tall example without its SAUCE record, repeated to 1 MB.
std::string megabyteFile() {
    std::vector<uint8_t> art;
    qv::readWholeFile(std::string(QV_SOURCE_DIR) + "/examples/night_tower.ans", &art, 1u << 20);
    std::string piece(art.begin(), art.end());
    piece = piece.substr(0, piece.find('\x1a'));
    if (piece.empty()) piece = "\x1b[1;33;44mQuorvane \x1b[0m text\r\n";
    std::string bytes;
    while (bytes.size() < (1u << 20)) bytes += piece;
    bytes.resize(1u << 20);
    std::string path = (std::filesystem::temp_directory_path() / "qv_text_bench.ans").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

struct Machine {
    Machine() : pc(host), p(pc) {
        host.setEndsRun(false);
        qv::sizeExpandedMemory(p);
    }
    qv::HeadlessHost host;
    qv::Pc pc;
    qv::Program p;
};

// Interprets the file into a fresh buffer on the machine; returns the line count.
uint32_t fill(Machine& m, const std::string& path, qv::ScrollbackBuffer& buffer) {
    qv::ByteStream file;
    file.open(path);
    buffer.create(m.p);
    qv::ByteReader reader(file);
    qv::ScrollbackTarget target(buffer, m.p.viewerKeys, m.pc, 0);
    qv::AnsiInterpreter<qv::ScrollbackTarget> interpreter(reader, target);
    interpreter.run();
    return target.lineCount();
}

void BM_InterpretOneMegabyte(benchmark::State& state) {
    std::string path = megabyteFile();
    Machine m;
    uint32_t lines = 0;
    for (auto _ : state) {
        qv::ScrollbackBuffer buffer;
        lines = fill(m, path, buffer);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
    state.counters["lines"] = lines;
    std::filesystem::remove(path);
}
BENCHMARK(BM_InterpretOneMegabyte)->Unit(benchmark::kMillisecond);

// 1 MB of art where every cell has 24-bit colours of its own, in the xterm and the t forms,
// and a 256-colour foreground every other row.
std::string trueColorFile() {
    std::string bytes;
    char cell[96];
    for (int i = 0; bytes.size() < (1u << 20); ++i) {
        const int r = i * 7 & 255, g = i * 13 & 255, b = i * 29 & 255;
        if (i % 3 == 0)
            std::snprintf(cell, sizeof cell, "\x1b[1;38;2;%d;%d;%d;48;2;%d;%d;%dm\xdb", r, g, b, b,
                          r, g);
        else if (i % 3 == 1)
            std::snprintf(cell, sizeof cell, "\x1b[31m\x1b[1;%d;%d;%dt\xb1", r, g, b);
        else
            std::snprintf(cell, sizeof cell, "\x1b[38;5;%dm\xb2", 16 + i % 216);
        bytes += cell;
        if (i % 80 == 79) bytes += "\x1b[0m\r\n";
    }
    bytes.resize(1u << 20);
    std::string path = (std::filesystem::temp_directory_path() / "qv_text_bench_rgb.ans").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The same through the export's canvas, which keeps every line of a file this long.
void BM_InterpretTrueColorMegabyte(benchmark::State& state) {
    std::string path = trueColorFile();
    Machine m;
    uint32_t lines = 0;
    for (auto _ : state) {
        qv::ByteStream file;
        file.open(path);
        qv::TextCanvas canvas;
        qv::ByteReader reader(file);
        qv::BufferTarget<qv::TextCanvas> target(canvas);
        qv::AnsiInterpreter<qv::BufferTarget<qv::TextCanvas>> interpreter(reader, target);
        interpreter.run();
        lines = target.lineCount();
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
    state.counters["lines"] = lines;
    std::filesystem::remove(path);
}
BENCHMARK(BM_InterpretTrueColorMegabyte)->Unit(benchmark::kMillisecond);

void BM_SmoothScrollFrame(benchmark::State& state) {
    std::string path = megabyteFile();
    Machine m;
    qv::ScrollbackBuffer buffer;
    uint32_t lines = fill(m, path, buffer);
    qv::ViewerPalettes pals;
    qv::TextViewing v{m.p, buffer, pals, lines, {25, 80}, false, {}, 0, nullptr};
    qv::GlideAxis axis{0, 0, (static_cast<int32_t>(v.lines) - 25) * qv::kScanLinesPerRow};
    int tick = 0;
    for (auto _ : state) {
        tick ^= 1;
        // Held down with bouncing: the view runs through the whole text back and forth.
        qv::glideScroll(axis, false, true, true, true, tick, qv::kSmoothTopSpeed);
        int32_t shown = std::max(axis.position, 0);
        uint32_t top = static_cast<uint32_t>(shown / qv::kScanLinesPerRow) * 160;
        qv::copyScreenful(v, top, 26);
        m.pc.video().setPresetRowScan(static_cast<uint8_t>(shown % qv::kScanLinesPerRow));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove(path);
}
BENCHMARK(BM_SmoothScrollFrame);

}  // namespace
