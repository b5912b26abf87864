// The program's frame: start-up in its fixed order, the view-files run or the browse run,
// and the shutdown with its fades and the exit screen.
#pragma once

#include "app/program.h"

namespace qv {

// The main entry of the program logic. Returns after the shutdown; ends earlier through
// Process::exitProcess (usage screen, mono display, fatal errors).
void runQuorvane(Program& p);

// Start-up steps: settings and command line through VESA detection.
void startUp(Program& p);
void shutDown(Program& p, bool browseRun);
// Clears the screen and draws the exit screen with its top line on the given row.
void drawExitScreen(Program& p, int firstRow);

}  // namespace qv
