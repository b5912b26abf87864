// A thumbnail as a file manager asks for it (--thumbnail 256), the whole run in the process:
// settings, machine, reading, drawing, scaling and writing the PNG. A typical file should
// take well under 100 ms; a huge text no longer than its first screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/export_run.h"
#include "backends/host_options.h"
#include "backends/virtual_clock_host.h"

namespace {

std::string outPath() {
    return (std::filesystem::temp_directory_path() /
            ("quorvane-thumbnail-bench-" + std::to_string(::getpid()) + ".png"))
        .string();
}

// A text of 400,000 coloured lines, about 8 MB, made once.
std::string hugeText() {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quorvane-thumbnail-bench-" + std::to_string(::getpid()) + ".ans"))
                                 .string();
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 400000; ++i) out << "\x1b[1;3" << i % 8 << "mline of text\r\n";
    }
    return path;
}

void thumbnail(benchmark::State& state, const std::string& file) {
    const std::string out = outPath();
    qv::HostOptions options;
    std::string error;
    if (!qv::parseHostOptions({"quorvane", "--thumbnail", "256", file, out}, &options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        qv::VirtualClockHost host;  // no keys: nothing in an export waits for one
        qv::Pc pc(host, options.machine);
        if (qv::runExport(pc, options) != 0) state.SkipWithError("no thumbnail");
    }
    std::filesystem::remove(out);
}

std::string example(const char* name) {
    return std::string(QV_SOURCE_DIR) + "/examples/" + name;
}

void BM_ThumbnailText(benchmark::State& s) {
    thumbnail(s, example("night_tower.ans"));
}
void BM_ThumbnailHugeText(benchmark::State& s) {
    thumbnail(s, hugeText());
}
void BM_ThumbnailBin(benchmark::State& s) {
    thumbnail(s, example("wide_hills.bin"));
}
void BM_ThumbnailRip(benchmark::State& s) {
    thumbnail(s, example("night_harbour.rip"));
}
void BM_ThumbnailJpeg(benchmark::State& s) {
    thumbnail(s, example("pic-rings-colour.jpg"));
}
BENCHMARK(BM_ThumbnailText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailHugeText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailBin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailRip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
