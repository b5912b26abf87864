/*
 * Runs a program in a window. The key script is parsed before the window opens, so a bad --keys
 * exits with status 2 without loading SDL. A window that cannot open gives status 1.
 */
#include "backends/sdl/sdl_run.h"

#include <cstdio>
#include <string>

#include "backends/sdl/sdl_host.h"
#include "machine/pc.h"

namespace qv {

int runWindow(const HostOptions& options, const std::function<int(Pc&)>& program) {
    SdlHost host;
    std::string error;
    if (!host.loadScript(options.keys, &error)) {
        std::fprintf(stderr, "quorvane: --keys: %s\n", error.c_str());
        return 2;
    }
    if (!host.open(options.windowScale, &error)) {
        std::fprintf(stderr, "quorvane: cannot open a window: %s; use --headless or --export\n",
                     error.c_str());
        return 1;
    }
    // pc is declared after host, so it is destroyed before the host it uses.
    Pc pc(host, options.machine);
    return program(pc);
}

}  // namespace qv
