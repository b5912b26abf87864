// The search index from the command line: --index builds or updates it over the names
// given, --query prints the files that match, a name a line (or NUL-separated).
#pragma once

#include "app/run_options.h"
#include "dos/process.h"

namespace qv {

// The index file of a run: --index-file, else the default place in the user's cache.
std::string indexPathOf(const Process& process, const RunOptions& options);

// Returns the exit status: 0 when done (a query: when something matched), 1 when a query
// matched nothing or the index could not be used or a name was not there, 2 on a bad
// command line or a query that cannot be read.
int runIndex(Process& process, const RunOptions& options);

}  // namespace qv
