// Decoding and drawing speed of the picture viewers, in-process on the emulated PC, for the
// example pictures. The whole-process comparison with other decoders is
// tools/picture_bench_peers.sh.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "machine/host.h"
#include "machine/pc.h"
#include "screen/program.h"
#include "screen/video_modes.h"
#include "view/picture/picture_viewer.h"

namespace {

// A backend whose user presses Space whenever the program waits for a key.
class KeyPressingHost : public qv::Host {
  public:
    double nowMs() const override { return 0; }
    void pause(qv::Pc&, double) override {}
    void waitRetrace(qv::Pc&) override {}
    void idle(qv::Pc& pc) override { pc.keyboard().pushKey(0x3920); }
    int runChild(qv::Pc&, const std::string&) override { return -1; }
};

using Viewer = qv::Result (*)(qv::Program&, const std::string&);

void showPicture(benchmark::State& state, Viewer viewer, const char* name) {
    KeyPressingHost host;
    qv::Pc pc(host);
    qv::Program p(pc);
    qv::readVesaControllerInfo(p);
    p.vesaPresent = true;
    p.currentDirectory = std::string(QV_SOURCE_DIR) + "/examples/";
    const auto bytes = std::filesystem::file_size(p.currentDirectory + name);
    for (auto _ : state) {
        if (viewer(p, name) != 0) state.SkipWithError("the viewer failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK_CAPTURE(showPicture, gif_320x200, qv::viewGif, "pic-plasma.gif");
BENCHMARK_CAPTURE(showPicture, gif_640x480_interlaced, qv::viewGif, "pic-ocean-interlaced.gif");
BENCHMARK_CAPTURE(showPicture, bmp_8bit, qv::viewBmp, "pic-waves-8bit.bmp");
BENCHMARK_CAPTURE(showPicture, bmp_24bit, qv::viewBmp, "pic-rings-24bit.bmp");
BENCHMARK_CAPTURE(showPicture, pcx_256, qv::viewPcx, "pic-flame-256.pcx");
BENCHMARK_CAPTURE(showPicture, pcx_16, qv::viewPcx, "pic-tiles-16.pcx");
BENCHMARK_CAPTURE(showPicture, jpeg_colour, qv::viewJpeg, "pic-rings-colour.jpg");
BENCHMARK_CAPTURE(showPicture, jpeg_grey, qv::viewJpeg, "pic-plasma-grey.jpg");

}  // namespace
