// One run of the program over a machine and a backend: the program logic runs until it
// returns or ends the process; then the exit hooks run and the final snapshot and dump are
// written. Shared by main and by the tests that run the program in-process.
#pragma once

#include "app/run_options.h"
#include "machine/pc.h"

namespace qv {

// Returns the process exit code.
int runSession(Pc& pc, const RunOptions& options);

}  // namespace qv
