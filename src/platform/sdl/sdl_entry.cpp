// The entry point of the window module: the window backend lives in a library of its own,
// loaded only when a window is wanted, so that headless and export runs never load the
// window system's libraries.
#include <cstdio>
#include <string>

#include "platform/host_options.h"
#include "platform/pc.h"
#include "platform/sdl/sdl_host.h"
#include "session.h"

extern "C" int qvRunWindow(const qv::HostOptions* options) {
    qv::SdlHost host;
    std::string error;
    if (!host.loadScript(options->keys, &error)) {
        std::fprintf(stderr, "quorvane: --keys: %s\n", error.c_str());
        return 2;
    }
    if (!host.open(options->windowScale, &error)) {
        std::fprintf(stderr, "quorvane: cannot open a window: %s (try --headless)\n",
                     error.c_str());
        return 1;
    }
    qv::Pc pc(host, options->machine);
    return qv::runSession(pc, *options);
}
