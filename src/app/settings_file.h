// The settings block on disk: a 449-byte file (Program::settingsPath) holding the settings
// record byte for byte, after the host's paths that the block has no room for (the RIPscrip
// icon folder) when one is set. Created with the defaults on first start; always written
// atomically, so a failed or interrupted write leaves the old block; a link is replaced at
// its target.
#pragma once

#include <string>

#include "app/program.h"

namespace qv {

// Reads the block into p.settings. A missing (or empty) file gives the defaults, which are
// written; when that write fails, or the file cannot be read, the program still starts with
// the defaults and says so on standard error. A file that is not a settings block is left
// alone: false, with a message naming it, and the caller stops. A --rip-icons of this run
// (p.ripIconsOption) then replaces the saved icon folder and is saved.
bool loadSettings(Program& p);
// Writes the whole record; false when it could not be written (the old file is kept).
bool saveSettings(Program& p);

// $XDG_CONFIG_HOME/quorvane/settings.dat, or ~/.config/quorvane/settings.dat.
std::string defaultSettingsPath(const Process& process);

}  // namespace qv
