// Draws a RIPscrip file headless, without delays or the final key wait, and writes the
// picture as PNG: rip_render [--stop-after N] FILE.RIP OUT.PNG (only the first N commands)
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "backends/headless/headless_host.h"
#include "bgi/bgi.h"
#include "dos/files.h"
#include "formats/rip/rip_icons.h"
#include "formats/rip/rip_interpreter.h"
#include "screen/screen_capture.h"
#include "view/rip/rip_viewer.h"

int main(int argc, char** argv) {
    // SIZE_MAX leaves the command count unlimited unless --stop-after sets one.
    size_t stopAfter = SIZE_MAX;
    // The option is recognised only as the first argument and only with exactly five arguments;
    // shifting argv by two makes the file and output names argv[1] and argv[2] for the rest of
    // main.
    if (argc == 5 && std::string(argv[1]) == "--stop-after") {
        stopAfter = std::stoul(argv[2]);
        argv += 2, argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: rip_render [--stop-after N] FILE.RIP OUT.PNG\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    // 64u << 20 is 67108864 bytes, 64 MiB.
    if (!qv::readWholeFile(argv[1], &bytes, 64u << 20)) {
        std::fprintf(stderr, "rip_render: cannot read %s\n", argv[1]);
        return 1;
    }
    qv::HeadlessHost host;
    host.setEndsRun(false);
    qv::Pc pc(host);
    qv::Program program(pc);
    qv::MachinePacing pacing(program);
    qv::Bgi bgi(pc.video());
    // Draws onto the BGI EGA driver in its EGAHI mode.
    int driver = qv::bgi::EGA, mode = qv::bgi::EGAHI;
    bgi.initgraph(&driver, &mode, "");
    qv::RipMemoryInput input(bytes);
    qv::RipInterpreter interpreter(bgi, input, pacing, program.ripColor, 0);
    interpreter.stopAfter(stopAfter);
    const std::string path = argv[1];
    // Takes the input's folder with its trailing slash, such as "art/" from "art/x.rip"; with no
    // '/', npos + 1 wraps to 0 and the folder is empty.
    interpreter.setIconDirectories(
        qv::ripIconDirectories(path.substr(0, path.find_last_of('/') + 1), ""));
    interpreter.run();
    if (!qv::writeScreenPng(pc.video(), 0, argv[2])) {
        std::fprintf(stderr, "rip_render: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
