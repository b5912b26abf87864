// Decoding and drawing speed of the picture viewers, in-process on the emulated PC, for the
// example pictures. The whole-process comparison with other decoders is
// tools/picture_bench_peers.sh.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "formats/format_table.h"
#include "machine/host.h"
#include "machine/pc.h"
#include "screen/video_modes.h"
#include "screen/viewing_context.h"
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

// The picture viewer with the decoder of the format named, as the browser hands it a file.
void showPicture(benchmark::State& state, const char* format, const char* name) {
    KeyPressingHost host;
    qv::Pc pc(host);
    qv::ViewingContext p(pc);
    qv::readVesaControllerInfo(p);
    p.vesaPresent = true;
    const std::string path = std::string(QV_SOURCE_DIR) + "/examples/" + name;
    const auto bytes = std::filesystem::file_size(path);
    const qv::FileFormat& row = *qv::formatNamed(format);
    for (auto _ : state) {
        if (qv::viewPicture(p, path, row) != 0) state.SkipWithError("the viewer failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK_CAPTURE(showPicture, gif_320x200, "GIF", "pic-plasma.gif");
BENCHMARK_CAPTURE(showPicture, gif_640x480_interlaced, "GIF", "pic-ocean-interlaced.gif");
BENCHMARK_CAPTURE(showPicture, bmp_8bit, "BMP", "pic-waves-8bit.bmp");
BENCHMARK_CAPTURE(showPicture, bmp_24bit, "BMP", "pic-rings-24bit.bmp");
BENCHMARK_CAPTURE(showPicture, pcx_256, "PCX", "pic-flame-256.pcx");
BENCHMARK_CAPTURE(showPicture, pcx_16, "PCX", "pic-tiles-16.pcx");
BENCHMARK_CAPTURE(showPicture, jpeg_colour, "JPEG", "pic-rings-colour.jpg");
BENCHMARK_CAPTURE(showPicture, jpeg_grey, "JPEG", "pic-plasma-grey.jpg");

}  // namespace
