// Loads the window module (the SDL backend, built as a library next to the program) and
// runs the program in a window. Headless and export runs never call this, so they never
// load the window system's libraries, whose loading was most of a short run's time.
#pragma once

#include <string>

#include "platform/host_options.h"

namespace qv {

// The exit status of the windowed run; 1 with a message on stderr when the module cannot
// be loaded.
int runWindowModule(const HostOptions& options, const std::string& moduleFileName);

}  // namespace qv
