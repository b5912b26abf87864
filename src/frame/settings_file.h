// The settings block on disk: a 449-byte file (Program::settingsPath) holding the settings
// record byte for byte. Created with the defaults on first start; always written atomically,
// so a failed or interrupted write leaves the old block.
#pragma once

#include "frame/program.h"

namespace qv {

// Reads the block into p.settings. A missing, short or corrupt file gives the defaults, which
// are written back; when that write fails the program still starts and says so on standard
// error.
void loadSettings(Program& p);
// Writes the whole record; false when it could not be written (the old file is kept).
bool saveSettings(Program& p);

}  // namespace qv
