// What a run of the program takes from the host's long options: where the settings live,
// the pictures and dumps to write at the end, what to export, and the program's own
// arguments. The backends parse these beside their own (backends/host_options.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/export_file.h"
#include "formats/text/text_codes.h"

namespace qv {

struct RunOptions {
    std::string snapshot;
    std::string dump;
    std::string settings;
    std::optional<std::string> ripIcons;  // --rip-icons: the RIPscrip icon folder, to be saved
    std::string exportPath;               // --export: the PNG of the one file named
    std::string exportDir;  // --export-dir: a PNG for each file named, in this directory
    int exportCells = 0;    // --export-cells: 8 or 9, 0 for the text size's own
    int textWidth = 0;      // --width: the canvas width of text art without a SAUCE width
    std::optional<TextCodes> textCodes;  // --codes: the codes text is read with beside ANSI's
    int binWidth = 0;        // --bin-width: the width of BIN dumps without one, 0 to guess it
    std::string formatName;  // --format: the format files to export are read as, "" to find it
    ExportAspect exportAspect = ExportAspect::FromFile;  // --export-aspect legacy or square
    int exportJobs = 0;      // --jobs: worker processes of --export-dir, 0 for every core
    std::string exportList;  // --export-list: a file of names to export ("-": standard input)
    bool listNulSeparated = false;  // --null: the list's names end with NUL, not a line end
    bool quiet = false;             // --quiet: no progress line
    double timeoutSeconds = 0;      // --timeout: a file's export is ended past it, 0 for never
    int thumbnailSize = 0;          // --thumbnail SIZE IN OUT: exportPath is OUT
    std::string thumbnailInput;
    std::string animationPath;  // --export-animation: the animation of the one file named
    std::string animateAs;      // --animate: --export-dir writes animations of this extension
    double holdMs = 2000;       // --hold: how long the finished screen stays in an animation
    int baudIndex = -1;         // --baud: the baud setting to play text at, -1 for the settings'
    int plays = 1;              // --loops: plays of an animated picture in its animation
    bool exporting() const {
        return !exportPath.empty() || !exportDir.empty() || !animationPath.empty();
    }
    bool index = false;                // --index: build or update the search index of the names
    std::string indexFile;             // --index-file: the index ("" for the default place)
    std::optional<std::string> query;  // --query: the words to search the index for
    size_t queryLimit = 0;             // --limit: at most this many matches, 0 for all
    bool searching() const { return index || query.has_value(); }
    std::vector<std::string> programArguments;  // argument 0 and the program's own arguments
};

}  // namespace qv
