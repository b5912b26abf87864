// An export run: the settings block and the program's switches as a viewing would use them,
// then one PNG for each file named, with a message on standard error for each file that
// cannot be exported.
#pragma once

#include <string>
#include <vector>

#include "app/run_options.h"
#include "machine/pc.h"

namespace qv {

struct Program;

// The program's own switches ("-C:AI") and the files named, from the run's arguments.
void splitExportArguments(const RunOptions& options, std::vector<std::string>* programArgs,
                          std::vector<std::string>* files);
// Settings, switches, video class, expanded memory and VESA as start-up finds them; false
// with a message on a bad switch or a machine the program does not run on.
bool prepareExportProgram(Program& p, const std::vector<std::string>& programArgs,
                          bool userSettings);

// Returns the exit status: 0 when every picture was written, 1 when a file could not be
// exported, 2 on a bad command line.
int runExport(Pc& pc, const RunOptions& options);

}  // namespace qv
