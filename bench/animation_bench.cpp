// The animated export of a 100 KB ANSI played at the 2400 baud setting, for each format:
// the real time of the whole export against the virtual time of the playback it captures
// (one core; the target is at most a fiftieth), and the size of each animation against the
// PNG of the finished screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/animation_run.h"
#include "app/export_run.h"
#include "backends/headless/headless_host.h"
#include "dos/files.h"
#include "machine/host.h"
#include "png/png_stream.h"
#include "screen/screen_capture.h"

namespace {

namespace fs = std::filesystem;

// Our own tall example without its SAUCE record, repeated to 100 KB.
std::string hundredKilobyteFile() {
    std::vector<uint8_t> art;
    qv::readWholeFile(std::string(QV_SOURCE_DIR) + "/examples/night_tower.ans", &art, 1u << 20);
    std::string piece(art.begin(), art.end());
    piece = piece.substr(0, piece.find('\x1a'));
    std::string bytes;
    while (bytes.size() < 100 * 1024) bytes += piece;
    bytes.resize(100 * 1024);
    const std::string path = (fs::temp_directory_path() / "qv_animation_bench.ans").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

void BM_AnimateHundredKilobytesAt2400Baud(benchmark::State& state, const char* extension) {
    qv::setPngThreads(1);
    const std::string file = hundredKilobyteFile();
    const std::string out =
        (fs::temp_directory_path() / "qv_animation_bench.").string() + extension;
    const std::string still = (fs::temp_directory_path() / "qv_animation_bench_end.png").string();
    qv::RunOptions options;
    options.baudIndex = 3;  // the 2400 baud setting
    qv::AnimationStats stats;
    double seconds = 0;
    for (auto _ : state) {
        qv::HeadlessHost host;
        host.setEndsRun(false);
        qv::Pc pc(host);
        qv::Program p(pc);
        if (!qv::prepareExportProgram(p, {"quorvane", "-C:N"}, false)) {
            state.SkipWithError("the program could not be prepared");
            return;
        }
        qv::applyAnimationSettings(p, options);
        const auto start = std::chrono::steady_clock::now();
        if (!qv::animateFile(p, file, out, options, false, &stats).ok()) {
            state.SkipWithError("the animation was not written");
            return;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        qv::writeScreenPng(pc.video(), qv::frameAtMs(pc.nowMs()), still);
    }
    state.counters["playback_s"] = stats.lengthMs / 1000;
    state.counters["export_s"] = seconds;
    state.counters["fraction_of_playback"] = seconds / (stats.lengthMs / 1000);
    state.counters["frames"] = static_cast<double>(stats.frames);
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
    state.counters["final_png_bytes"] = static_cast<double>(fs::file_size(still));
    fs::remove(out);
    fs::remove(still);
    fs::remove(file);
}
BENCHMARK_CAPTURE(BM_AnimateHundredKilobytesAt2400Baud, gif, "gif")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_AnimateHundredKilobytesAt2400Baud, apng, "png")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_AnimateHundredKilobytesAt2400Baud, webp, "webp")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
