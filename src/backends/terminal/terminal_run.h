// Runs the program on the terminal it was started from.
#pragma once

#include <functional>

#include "backends/host_options.h"
#include "machine/pc.h"

namespace qv {

// True when standard input and output are both a terminal, as the terminal backend needs.
bool terminalAvailable();
// Runs program on a machine whose screen and keyboard are the terminal; its exit status, or
// 1 with a message on stderr when the terminal cannot be taken.
int runTerminal(const HostOptions& options, const std::function<int(Pc&)>& program);

}  // namespace qv
