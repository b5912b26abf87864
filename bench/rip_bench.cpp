// Drawing a large RIPscrip file with the line delay off: the largest shared sample when the
// samples are present, else our own example scene drawn over and over.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "backends/headless/headless_host.h"
#include "bgi/bgi.h"
#include "dos/files.h"
#include "formats/rip/rip_interpreter.h"
#include "view/rip/rip_viewer.h"

namespace {

std::vector<uint8_t> largeFile() {
    std::vector<uint8_t> bytes;
    std::string sample =
        std::string(QV_SOURCE_DIR) + "/../shared/samples/rip/kirkman/stc-mugen.rip";
    if (qv::readWholeFile(sample, &bytes, 8u << 20)) return bytes;
    std::vector<uint8_t> scene;
    qv::readWholeFile(std::string(QV_SOURCE_DIR) + "/examples/night_harbour.rip", &scene, 1u << 20);
    // Without its end marks, twenty times over.
    while (!scene.empty() &&
           (scene.back() == 0x1A || scene.back() == '\n' || scene.back() == '\r' ||
            scene.back() == '#' || scene.back() == '|' || scene.back() == '!'))
        scene.pop_back();
    for (int i = 0; i < 20; ++i) bytes.insert(bytes.end(), scene.begin(), scene.end());
    return bytes;
}

void BM_DrawLargeRipFile(benchmark::State& state) {
    std::vector<uint8_t> bytes = largeFile();
    qv::HeadlessHost host;
    host.setEndsRun(false);
    qv::Pc pc(host);
    qv::Program program(pc);
    qv::MachinePacing pacing(program);
    qv::Bgi bgi(pc.video());
    int driver = qv::bgi::EGA, mode = qv::bgi::EGAHI;
    bgi.initgraph(&driver, &mode, "");
    for (auto _ : state) {
        bgi.graphdefaults();
        bgi.cleardevice();
        qv::RipMemoryInput input(bytes);
        benchmark::DoNotOptimize(qv::RipInterpreter(bgi, input, pacing, program.ripColor, 0).run());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DrawLargeRipFile)->Unit(benchmark::kMillisecond);

}  // namespace
