// Runs the program in an SDL2 window.
#pragma once

#include <functional>

#include "backends/host_options.h"
#include "machine/pc.h"

namespace qv {

// Runs program on a machine whose screen and keyboard are the window; its exit status, or 1
// with a message on stderr when no window opens.
int runWindow(const HostOptions& options, const std::function<int(Pc&)>& program);

}  // namespace qv
