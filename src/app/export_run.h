// An export run: the settings block and the program's switches as a viewing would use them,
// then one PNG for each file named, with a message on standard error for each file that
// cannot be exported.
#pragma once

#include "app/run_options.h"
#include "machine/pc.h"

namespace qv {

// Returns the exit status: 0 when every picture was written, 1 when a file could not be
// exported, 2 on a bad command line.
int runExport(Pc& pc, const RunOptions& options);

}  // namespace qv
