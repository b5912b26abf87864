// The commands of the browser's keys (all but Esc, which ends the loop).
#pragma once

#include <cstdint>
#include <string>

#include "app/program.h"

namespace qv {

void handleBrowserKey(Program& p, uint16_t key);

// The drive letter (1 for A to 26 for Z) of a Ctrl-letter key code, else 0. Tab, Enter
// and Backspace carry the same characters as Ctrl-I, Ctrl-M and Ctrl-H and are told apart
// by their scan codes.
int ctrlLetterDrive(uint16_t key);

// A file dropped on the window (an absolute path) opens in its viewer as if picked in the
// list; a dropped directory is listed.
void openDroppedFile(Program& p, const std::string& path);

}  // namespace qv
