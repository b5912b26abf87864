// The view-files run: every file named on the command line or in an @ list file goes to
// the dispatcher in turn, over the exit screen as backdrop, without the browser loop.
#pragma once

#include "app/program.h"

namespace qv {

void viewCommandLineFiles(Program& p);

}  // namespace qv
