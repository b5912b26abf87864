// What the terminal backend sends: bytes for a full redraw of an 80x25 text screen in each
// colour depth, for the same screen scrolled by one line, and for a RIPscrip screen in each
// pixel protocol, whole and when one button changes; with each, the milliseconds those bytes
// take through a line of 1 MB/s. And the time from a key's bytes to the finished screen at
// the far end of a pipe read at 1 MB/s, for text screens.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "backends/headless/headless_host.h"
#include "backends/terminal/terminal_cells.h"
#include "backends/terminal/terminal_keys.h"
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

// A pipe whose far end is a terminal on a line of 1 MB/s: a thread reads it a kilobyte at a
// time, each kilobyte taking a millisecond of the line.
class SlowLine {
  public:
    SlowLine() {
        if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
        reader_ = std::thread([this] { read(); });
    }
    ~SlowLine() {
        ::close(fds_[1]);
        reader_.join();
        ::close(fds_[0]);
    }
    bool ok() const { return fds_[1] >= 0; }
    // Writes every byte, blocking while the pipe is full.
    void write(const std::string& bytes) {
        for (size_t at = 0; at < bytes.size();) {
            const ssize_t n = ::write(fds_[1], bytes.data() + at, bytes.size() - at);
            if (n <= 0) return;
            at += static_cast<size_t>(n);
        }
        written_ += bytes.size();
    }
    // Until the far end has every byte written so far.
    void waitUntilRead() {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait(lock, [this] { return read_ >= written_; });
    }

  private:
    void read() {
        using Clock = std::chrono::steady_clock;
        char buffer[1000];
        Clock::time_point lineFree = Clock::now();
        for (;;) {
            const ssize_t n = ::read(fds_[0], buffer, sizeof buffer);
            if (n <= 0) return;
            lineFree = std::max(lineFree, Clock::now()) + std::chrono::microseconds(n);
            std::this_thread::sleep_until(lineFree);
            std::lock_guard<std::mutex> lock(mutex_);
            read_ += static_cast<size_t>(n);
            arrived_.notify_all();
        }
    }

    int fds_[2] = {-1, -1};
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    size_t read_ = 0;
    size_t written_ = 0;  // only the writer's thread touches it before waiting
};

// From a key's bytes read off the terminal to the last byte of the new screen arriving at the
// terminal through the 1 MB/s pipe: the key decoded, the screen turned into cells, the
// changes painted and written. The program's own handling of the key (a frame of the viewer,
// in pan_bench and text_bench) and the wait for the next frame (at most 1/70 s) come on top.
// Arg 0: a new page (Page Down) painted whole, as after a resize; arg 1: a line of scrolling
// (Down), the view going down the art and back up.
void BM_TerminalKeyToScreenAt1MBps(benchmark::State& state) {
    const bool wholePage = state.range(0) == 0;
    constexpr int kLines = 50;
    std::vector<std::vector<uint8_t>> screens;
    qv::Video v;
    v.biosSetMode(3);
    v.setCursorVisible(false);
    for (int first = 0; first <= kLines; ++first) {
        artScreen(v, first);
        screens.emplace_back(v.textMemory(), v.textMemory() + 80 * 25 * 2);
    }
    SlowLine line;
    if (!line.ok()) {
        state.SkipWithError("no pipe");
        return;
    }
    qv::TermKeyDecoder decoder;
    std::vector<qv::TermKey> keys;
    qv::CellPainter painter;
    qv::CellScreen cells;
    std::string out;
    std::copy(screens[0].begin(), screens[0].end(), v.textMemory());
    qv::textCells(v, 0, &cells);
    painter.paint(cells, &out);
    line.write(out);
    line.waitUntilRead();
    int at = 0, step = 1;
    size_t bytes = 0, iterations = 0;
    const std::string key = wholePage ? "\x1b[6~" : "\x1b[B";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        keys.clear();
        decoder.feed(key.data(), key.size(), 0, &keys);
        if (wholePage) {
            at = at == 0 ? 25 : 0;
            painter.invalidate();
        } else {
            if (at + step < 0 || at + step > kLines) step = -step;
            at += step;
        }
        std::copy(screens[at].begin(), screens[at].end(), v.textMemory());
        qv::textCells(v, 0, &cells);
        out.clear();
        painter.paint(cells, &out);
        line.write(out);
        line.waitUntilRead();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        if (keys.size() != 1) state.SkipWithError("the key was not decoded");
        bytes += out.size();
        ++iterations;
    }
    state.counters["bytes"] = static_cast<double>(bytes) / std::max<size_t>(1, iterations);
}
BENCHMARK(BM_TerminalKeyToScreenAt1MBps)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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

// The RIPscrip screen with one button lit: a 96x22 rectangle of its colours inverted, as the
// viewer shows a chosen button.
qv::RgbImage ripScreenWithButtonLit(const qv::RgbImage& screen) {
    qv::RgbImage lit = screen;
    for (int y = 300; y < 322; ++y)
        for (int x = 272; x < 368; ++x)
            lit.pixels[static_cast<size_t>(y) * lit.width + x] ^= 0xFFFFFF;
    return lit;
}

// The bytes that bring the terminal from the screen to the one with a button lit: only what
// changed for kitty (the rectangle), sixel (the rows of cells 14 pixels tall, the screen at
// its own size) and half blocks (the cells); iTerm2 whole.
void BM_TerminalRipButtonChange(benchmark::State& state) {
    const qv::RgbImage before = ripScreen(), after = ripScreenWithButtonLit(before);
    const auto protocol = static_cast<qv::PixelProtocol>(state.range(0));
    constexpr int kCellHeight = 14;
    std::string out;
    qv::RgbImage fitted;
    qv::CellScreen cellsBefore, cellsAfter;
    qv::resizePicture(before, 80, 60, &fitted);
    qv::halfBlockCells(fitted, &cellsBefore);
    qv::resizePicture(after, 80, 60, &fitted);
    qv::halfBlockCells(fitted, &cellsAfter);
    for (auto _ : state) {
        switch (protocol) {
            case qv::PixelProtocol::Kitty:
                out = qv::kittyUpdate(&before, after, 80, 30, qv::Multiplexer::None);
                break;
            case qv::PixelProtocol::Sixel:
                out = qv::sixelUpdate(&before, after, kCellHeight, qv::Multiplexer::None);
                break;
            case qv::PixelProtocol::Iterm:
                out = qv::itermImage(after, 80, 30);
                break;
            case qv::PixelProtocol::Blocks: {
                qv::CellPainter painter;
                std::string first;
                painter.paint(cellsBefore, &first);
                out.clear();
                painter.paint(cellsAfter, &out);
                break;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    report(state, out.size());
}
// 0 kitty (PNG), 1 sixel, 2 iTerm2, 3 half blocks.
BENCHMARK(BM_TerminalRipButtonChange)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
