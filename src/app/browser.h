// The browser: the home screen with the directory line, the settings line and the 8-row
// window onto the file list, and its command loop.
#pragma once

#include "app/program.h"

namespace qv {

// The command loop; returns when the user presses Esc.
void runBrowser(Program& p);
// Draws the whole browser screen; setMode resets the 28-row text mode, fadeIn fades the
// palette in from black.
void redrawBrowser(Program& p, bool setMode, bool fadeIn);

}  // namespace qv
