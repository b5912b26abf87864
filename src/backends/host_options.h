// Host options: long options taken out of the command line before the program's own
// command line is parsed.
#pragma once

#include <string>
#include <vector>

#include "app/run_options.h"
#include "machine/pc.h"

namespace qv {

// The backend's own options beside what the run of the program takes.
struct HostOptions : RunOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string keys;
    double lingerMs = 2000;
    bool terminal = false;         // --terminal: the terminal the program runs on as its screen
    std::string terminalGraphics;  // --terminal-graphics: "" probes the terminal
    int windowScale = 0;  // 0: fit the window with the monitor's 4:3 shape; n: n pixels a pixel
    MachineConfig machine;
};

// Returns false with a message on a bad host option.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions* out, std::string* error);
std::string hostOptionsHelp();

}  // namespace qv
