// The entry point: takes the host options, picks a backend and hands over to the program.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/animation_run.h"
#include "app/export_run.h"
#include "app/index_run.h"
#include "app/session.h"
#include "backends/headless/headless_host.h"
#include "backends/host_options.h"
#include "backends/terminal/terminal_run.h"
#include "backends/virtual_clock_host.h"
#include "dos/termination_cleanup.h"
#ifdef QV_WINDOW
#include "backends/sdl/sdl_run.h"
#endif

namespace {

// A display the window backend can open: a window system named in the environment, or a
// video driver the user chose for it.
bool displayAvailable() {
#ifdef QV_WINDOW
    // Any one of the three names set to a non-empty value counts. In a build without the window
    // this returns false, so the terminal is picked below whenever one is present.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
#endif
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    qv::installTerminationCleanup();
    std::vector<std::string> args(argv, argv + argc);
    qv::HostOptions options;
    std::string error;
    // A parse failure prints the error and then the help text to stderr and exits with 2. Help and
    // version go to stdout and exit with 0.
    if (!qv::parseHostOptions(args, &options, &error)) {
        std::fprintf(stderr, "quorvane: %s\n%s", error.c_str(), qv::hostOptionsHelp().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(qv::hostOptionsHelp().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf(
            "quorvane %s\n"
            "Copyright 2026 Quorvane developers\n"
            "License GPL-3.0-or-later: GNU GPL version 3 or later "
            "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n"
            "Fonts and other data from elsewhere keep their own licences: see the copyright "
            "file.\n",
            QV_VERSION);
        return 0;
    }
    // The checks are ordered, so options asking for several jobs run only the first match:
    // animation, then export, then search. These three run on the virtual clock rather than a real
    // host.
    if (!options.animationPath.empty()) {
        qv::VirtualClockHost host;  // frames are captured on the virtual clock
        qv::Pc pc(host, options.machine);
        return qv::runAnimationExport(pc, options);
    }
    if (options.exporting()) {
        qv::VirtualClockHost host;  // no keys: nothing in an export waits for one
        qv::Pc pc(host, options.machine);
        return qv::runExport(pc, options);
    }
    if (options.searching()) {
        qv::VirtualClockHost host;
        qv::Pc pc(host, options.machine);
        // The index run is given only the machine's process, not the whole Pc.
        return qv::runIndex(pc.process(), options);
    }
    if (options.headless) {
        qv::HeadlessHost host;
        host.setLingerMs(options.lingerMs);
        // The key script is loaded before the Pc is built, so a bad script exits with 2 before
        // anything runs.
        if (!host.loadScript(options.keys, &error)) {
            std::fprintf(stderr, "quorvane: --keys: %s\n", error.c_str());
            return 2;
        }
        qv::Pc pc(host, options.machine);
        return qv::runSession(pc, options);
    }
    // An explicit --terminal with no terminal is a usage error. Without that option, the terminal
    // is only a fallback when no display is found.
    if (options.terminal && !qv::terminalAvailable()) {
        std::fprintf(stderr,
                     "quorvane: --terminal needs standard input and output to be a terminal\n%s",
                     qv::hostOptionsHelp().c_str());
        return 2;
    }
    // The terminal is used when it was asked for, or when no display is found but a terminal is
    // present.
    if (options.terminal || (!displayAvailable() && qv::terminalAvailable()))
        return qv::runTerminal(options,
                               [&options](qv::Pc& pc) { return qv::runSession(pc, options); });
#ifdef QV_WINDOW
    // Everything else opens a window, even when no display variable was found.
    return qv::runWindow(options, [&options](qv::Pc& pc) { return qv::runSession(pc, options); });
#else
    // Without a window build, a run that reaches this point cannot show anything, so it exits with
    // 1.
    std::fprintf(stderr, "quorvane: built without a window; use --headless\n");
    return 1;
#endif
}
