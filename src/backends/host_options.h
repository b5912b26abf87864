// Host options: long options taken out of the command line before the program's own
// command line is parsed.
#pragma once

#include <string>
#include <vector>

#include "machine/pc.h"

namespace qv {

struct HostOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string keys;
    double lingerMs = 2000;
    std::string snapshot;
    std::string dump;
    std::string settings;
    int windowScale = 0;  // 0: fit the window with the monitor's 4:3 shape; n: n pixels a pixel
    MachineConfig machine;
    std::string exportPath;           // --export: the PNG of the one file named
    std::string exportDir;            // --export-dir: a PNG for each file named, in this directory
    int exportCells = 0;              // --export-cells: 8 or 9, 0 for the text size's own
    bool exportLegacyAspect = false;  // --export-aspect legacy: text rows stretched to 4:3
    int exportJobs = 0;               // --jobs: worker processes of --export-dir, 0 for every core
    std::string exportList;  // --export-list: a file of names to export ("-": standard input)
    bool listNulSeparated = false;  // --null: the list's names end with NUL, not a line end
    bool quiet = false;             // --quiet: no progress line
    int thumbnailSize = 0;          // --thumbnail SIZE IN OUT: exportPath is OUT
    std::string thumbnailInput;
    bool exporting() const { return !exportPath.empty() || !exportDir.empty(); }
    std::vector<std::string> programArguments;  // argument 0 and the program's own arguments
};

// Returns false with a message on a bad host option.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions* out, std::string* error);
std::string hostOptionsHelp();
// $XDG_CONFIG_HOME/quorvane/settings.dat, or ~/.config/quorvane/settings.dat.
std::string defaultSettingsPath(const Process& process);

}  // namespace qv
