/*
 * Sets up the terminal host and hands the machine built on it to program. The key script is loaded
 * before the terminal is taken, so its errors are printed while the terminal is still as it was.
 * restoreAtExit is registered before open, so an exit() during the run still puts the terminal
 * back.
 */
#include "backends/terminal/terminal_run.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/terminal/terminal_host.h"

namespace qv {

namespace {

// Leaves the terminal as it was even when the program ends by exit().
void restoreAtExit() {
    TerminalTty().leave();
}

}  // namespace

bool terminalAvailable() {
    return TerminalTty::available();
}

int runTerminal(const HostOptions& options, const std::function<int(Pc&)>& program) {
    TerminalHost host;
    std::string error;
    if (!host.loadScript(options.keys, &error)) {
        std::fprintf(stderr, "quorvane: --keys: %s\n", error.c_str());
        // A bad --keys script ends the program with status 2, apart from the 1 used when the
        // terminal cannot be taken.
        return 2;
    }
    std::atexit(restoreAtExit);
    if (!host.open(options.terminalGraphics, &error)) {
        std::fprintf(stderr, "quorvane: cannot use the terminal: %s\n", error.c_str());
        return 1;
    }
    Pc pc(host, options.machine);
    return program(pc);
}

}  // namespace qv
