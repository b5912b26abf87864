// Runs the program in an SDL2 window.
#pragma once

#include "platform/host_options.h"

namespace qv {

// The exit status of the windowed run; 1 with a message on stderr when no window opens.
int runWindow(const HostOptions& options);

}  // namespace qv
