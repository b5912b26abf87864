// The export of long GIF animations whose frames each bring their own colour table, composed
// in true colour: the time of the whole run and how far it raises the process's peak
// resident memory, which must not grow with the number of frames (one screen, one copy of
// the picture before a frame to be put back).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/export_run.h"
#include "backends/host_options.h"
#include "backends/virtual_clock_host.h"

namespace {

void le16(std::vector<uint8_t>* out, int v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}

// Image data of 9-bit literal codes, a clear code before the table would need 10 bits.
void literalData(std::vector<uint8_t>* out, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> bytes;
    uint32_t acc = 0;
    int bits = 0;
    auto put = [&](int code) {
        acc |= static_cast<uint32_t>(code) << bits;
        for (bits += 9; bits >= 8; bits -= 8, acc >>= 8) bytes.push_back(static_cast<uint8_t>(acc));
    };
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % 254 == 0) put(256);
        put(pixels[i]);
    }
    put(257);
    if (bits > 0) bytes.push_back(static_cast<uint8_t>(acc));
    out->push_back(8);
    for (size_t i = 0; i < bytes.size(); i += 255) {
        const size_t n = std::min<size_t>(255, bytes.size() - i);
        out->push_back(static_cast<uint8_t>(n));
        out->insert(out->end(), bytes.begin() + static_cast<ptrdiff_t>(i),
                    bytes.begin() + static_cast<ptrdiff_t>(i + n));
    }
    out->push_back(0);
}

// A screen of width x height and frames of a quarter of its sides, each with its own table
// of 256 colours, every other one put back afterwards; written once, a frame at a time.
std::string animation(int width, int height, int frames) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quorvane-gif-bench-" + std::to_string(::getpid()) + "-" +
                               std::to_string(frames) + ".gif"))
                                 .string();
    if (std::filesystem::exists(path)) return path;
    std::ofstream out(path, std::ios::binary);
    auto write = [&out](const std::vector<uint8_t>& bytes) {
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    };
    std::vector<uint8_t> head = {'G', 'I', 'F', '8', '9', 'a'};
    le16(&head, width);
    le16(&head, height);
    head.insert(head.end(), {0, 0, 0});
    write(head);
    const int w = width / 4, h = height / 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
    for (int f = 0; f < frames; ++f) {
        std::vector<uint8_t> frame = {0x21, 0xF9, 4, static_cast<uint8_t>(f % 2 ? 3 << 2 : 1 << 2),
                                      1,    0,    0, 0};
        frame.push_back(0x2C);
        le16(&frame, (f * 37) % (width - w));
        le16(&frame, (f * 23) % (height - h));
        le16(&frame, w);
        le16(&frame, h);
        frame.push_back(0x87);
        for (int i = 0; i < 256; ++i)
            frame.insert(frame.end(), {static_cast<uint8_t>(i + f), static_cast<uint8_t>(i * 3),
                                       static_cast<uint8_t>(f * 5)});
        literalData(&frame, pixels);
        write(frame);
    }
    write({0x3B});
    return path;
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void exportAnimation(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const std::string file = animation(1280, 1024, frames);
    const std::string out = file + ".png";
    qv::HostOptions options;
    std::string error;
    if (!qv::parseHostOptions({"quorvane", "--export", out, file}, &options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const long before = peakResidentKb();
    for (auto _ : state) {
        qv::VirtualClockHost host;
        qv::Pc pc(host, options.machine);
        if (qv::runExport(pc, options) != 0) state.SkipWithError("no export");
    }
    state.counters["frames"] = frames;
    state.counters["peak_rise_MB"] = static_cast<double>(peakResidentKb() - before) / 1024.0;
    std::filesystem::remove(out);
    std::filesystem::remove(file);
}

BENCHMARK(exportAnimation)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
