/*
 * Turns the command line into HostOptions. Arguments that start with "--" are host options, read
 * with their values and checked one at a time. Everything else, and everything after a bare "--",
 * is passed on in its order as the program's own arguments. After the loop, cross-checks refuse
 * options that only make sense beside others, and the animation options are checked as a group.
 * Then every file path is made absolute. Each failure returns false with a one-line message in
 * error.
 */
#include "backends/host_options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "backends/terminal/terminal_host.h"
#include "dos/files.h"
#include "export/animation_encoder.h"
#include "formats/format_table.h"
#include "formats/text/text_codes.h"

namespace qv {

namespace {

// Takes the argument after the option at *i as its value and moves *i onto it, so the caller's
// loop goes on after the value. A missing or empty value is an error. The options that accept an
// empty value (--rip-icons, --query) test for a missing one themselves instead of calling this.
bool takeValue(const std::vector<std::string>& args, size_t* i, std::string* value,
               std::string* error) {
    if (*i + 1 >= args.size() || args[*i + 1].empty()) {
        *error = "option " + args[*i] + " needs a value";
        return false;
    }
    *value = args[++*i];
    return true;
}

// The files the host options name keep naming the same files when the program changes
// directory (the browser does, as it goes).
void makePathsAbsolute(HostOptions* out) {
    // The list holds pointers to the fields, so each named path is rewritten in place by the same
    // conversion.
    for (std::string* path : {&out->snapshot, &out->dump, &out->settings, &out->exportPath,
                              &out->exportDir, &out->indexFile, &out->animationPath})
        *path = absoluteFromHere(*path);
    // "-" is standard input, wherever the program goes.
    if (out->thumbnailInput != "-") out->thumbnailInput = absoluteFromHere(out->thumbnailInput);
    if (out->exportList != "-") out->exportList = absoluteFromHere(out->exportList);
    // ripIcons is converted only when given and not empty: an empty value has to stay empty so it
    // still means forget the saved folder.
    if (out->ripIcons && !out->ripIcons->empty()) *out->ripIcons = absoluteFromHere(*out->ripIcons);
}

// Splits list on commas and switches off what each item names; items may come in any order and may
// repeat. Empty items, from "a,,b" or a trailing comma, are skipped. Trace of "mono,no-vga": i=0
// and j=4 give "mono"; then i=5, and j=npos becomes 11, giving "no-vga"; then i=12 ends the loop.
bool parseMachine(const std::string& list, MachineConfig* m, std::string* error) {
    size_t i = 0;
    // The test is <= so that the last item, after the last comma, is read too. An empty list
    // yields one empty item and passes.
    while (i <= list.size()) {
        size_t j = list.find(',', i);
        if (j == std::string::npos) j = list.size();
        std::string item = list.substr(i, j - i);
        if (item == "no-vesa")
            m->vesa = false;
        else if (item == "no-ems")
            m->ems = false;
        else if (item == "mono")
            m->colorDisplay = false;
        else if (item == "no-vga")
            m->vga = false;
        else if (!item.empty()) {
            *error = "unknown machine variant '" + item + "'";
            return false;
        }
        i = j + 1;
    }
    return true;
}

// The baud rates of the baud setting, from 300 (setting 1) to 57600 (setting 9).
constexpr long kBaudRates[] = {300, 1200, 2400, 4800, 9600, 14400, 28800, 38400, 57600};

// A whole number from low to high; false with the message otherwise.
bool takeNumber(const std::vector<std::string>& args, size_t* i, long low, long high,
                const std::string& what, long* number, std::string* error) {
    // An empty value never gets past takeValue. A value with no digits, such as "abc", leaves end
    // at its start and is refused, and so is trailing text: "12ms" leaves *end on 'm'.
    std::string value;
    if (!takeValue(args, i, &value, error)) return false;
    char* end = nullptr;
    *number = std::strtol(value.c_str(), &end, 10);
    if (*end || *number < low || *number > high) {
        *error = "bad " + args[*i - 1] + " value '" + value + "' (" + what + ")";
        return false;
    }
    return true;
}

// The options of animations: the output formats, and what goes with what.
bool checkAnimationOptions(const HostOptions& o, bool timingGiven, std::string* error) {
    // --export-animation writes one output of one input, so no other output may be asked for;
    // thumbnailSize is nonzero only after --thumbnail.
    if (!o.animationPath.empty() &&
        (!o.exportPath.empty() || !o.exportDir.empty() || o.thumbnailSize != 0)) {
        *error = "--export-animation goes alone, without --export, --export-dir or --thumbnail";
        return false;
    }
    // The encoder is looked up by the output's name, so an unsupported name is refused here before
    // any work is done.
    if (!o.animationPath.empty() && encoderForName(o.animationPath) == nullptr) {
        *error =
            "--export-animation writes .gif, .png, .apng or .webp files, not " + o.animationPath;
        return false;
    }
    // --animate names only a format. A made-up file name, "a." followed by that word (for example
    // "a.webp"), goes through the same lookup as a real output name.
    if (!o.animateAs.empty() &&
        (o.exportDir.empty() || encoderForName("a." + o.animateAs) == nullptr)) {
        *error = o.exportDir.empty()
                     ? "--animate goes with --export-dir"
                     : "bad --animate value '" + o.animateAs + "' (gif, png, apng or webp)";
        return false;
    }
    // --hold, --baud and --loops only set timingGiven as they are read; here they are refused
    // unless some animation output is asked for.
    if (timingGiven && o.animationPath.empty() && o.animateAs.empty()) {
        *error = "--hold, --baud and --loops go with --export-animation or --animate";
        return false;
    }
    return true;
}

}  // namespace

// args[0] is passed on first, so the program's own argument list keeps the shape of a full command
// line. Conflicts between two options read in the same loop are checked as they come, as with
// --export and --thumbnail. Every other combination is checked after the loop, when all options
// are known.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions* out, std::string* error) {
    if (!args.empty()) out->programArguments.push_back(args[0]);
    bool timingGiven = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        long number = 0;
        // The bare "--" itself is passed on as well, then every argument after it unread, and
        // host-option parsing stops.
        if (a == "--") {
            // Everything after it is the program's own: names, even ones that look like options.
            out->programArguments.push_back(a);
            out->programArguments.insert(out->programArguments.end(), args.begin() + i + 1,
                                         args.end());
            break;
        }
        // Anything not starting with "--" belongs to the program and keeps its place among the
        // program's arguments. This includes single-dash switches such as -R:# and file names.
        if (a.rfind("--", 0) != 0) {
            out->programArguments.push_back(a);
            continue;
        }
        std::string value;
        if (a == "--headless") {
            out->headless = true;
        } else if (a == "--help") {
            out->help = true;
        } else if (a == "--version") {
            out->version = true;
        } else if (a == "--keys") {
            if (!takeValue(args, &i, &out->keys, error)) return false;
        } else if (a == "--linger") {
            if (!takeValue(args, &i, &value, error)) return false;
            // strtod accepts forms such as "1e3" and "inf". isfinite refuses infinities and NaN,
            // so the linger ends up a real number of 0 or more milliseconds.
            char* end = nullptr;
            out->lingerMs = std::strtod(value.c_str(), &end);
            if (*end || !std::isfinite(out->lingerMs) || out->lingerMs < 0) {
                *error = "bad --linger value '" + value + "'";
                return false;
            }
        } else if (a == "--snapshot") {
            if (!takeValue(args, &i, &out->snapshot, error)) return false;
        } else if (a == "--dump") {
            if (!takeValue(args, &i, &out->dump, error)) return false;
        } else if (a == "--settings") {
            if (!takeValue(args, &i, &out->settings, error)) return false;
        } else if (a == "--rip-icons") {
            // An empty value is allowed: it forgets the saved folder.
            if (i + 1 >= args.size()) {
                *error = "option --rip-icons needs a value";
                return false;
            }
            out->ripIcons = args[++i];
        } else if (a == "--terminal") {
            out->terminal = true;
        } else if (a == "--terminal-graphics") {
            if (!takeValue(args, &i, &out->terminalGraphics, error)) return false;
            if (!validTerminalGraphics(out->terminalGraphics)) {
                *error = "bad --terminal-graphics value '" + out->terminalGraphics +
                         "' (kitty, sixel, iterm, blocks or cells)";
                return false;
            }
        } else if (a == "--window-scale") {
            if (!takeValue(args, &i, &value, error)) return false;
            // Exactly one digit from 1 to 8: "10" and "08" fail on their size before their digit
            // is looked at.
            if (value.size() != 1 || value[0] < '1' || value[0] > '8') {
                *error = "bad --window-scale value '" + value + "' (1-8)";
                return false;
            }
            out->windowScale = value[0] - '0';
        } else if (a == "--export") {
            if (out->thumbnailSize != 0) {
                *error = "--thumbnail goes alone, without --export";
                return false;
            }
            if (!takeValue(args, &i, &out->exportPath, error)) return false;
        } else if (a == "--export-dir") {
            if (!takeValue(args, &i, &out->exportDir, error)) return false;
        } else if (a == "--export-cells") {
            if (!takeValue(args, &i, &value, error)) return false;
            // Only the strings "8" and "9" pass, so value[0] - '0' is the cell width 8 or 9; 0
            // stays the not-given state tested after the loop.
            if (value != "8" && value != "9") {
                *error = "bad --export-cells value '" + value + "' (8 or 9)";
                return false;
            }
            out->exportCells = value[0] - '0';
        } else if (a == "--export-aspect") {
            if (!takeValue(args, &i, &value, error)) return false;
            if (value != "legacy" && value != "square") {
                *error = "bad --export-aspect value '" + value + "' (legacy or square)";
                return false;
            }
            out->exportAspect = value == "legacy" ? ExportAspect::Legacy : ExportAspect::Square;
        } else if (a == "--width") {
            if (!takeValue(args, &i, &value, error)) return false;
            char* end = nullptr;
            // The value.empty() test keeps a missing number from reading as a width; strtol's end
            // pointer refuses trailing text such as "80c".
            const long width = std::strtol(value.c_str(), &end, 10);
            // Any width a line of cells can have; the canvas holds lines this long.
            if (value.empty() || *end || width < 1 || width > 65535) {
                *error = "bad --width value '" + value + "' (1-65535)";
                return false;
            }
            out->textWidth = static_cast<int>(width);
        } else if (a == "--codes") {
            if (!takeValue(args, &i, &value, error)) return false;
            // An unknown name leaves textCodes false. The message then lists every accepted name,
            // as given by textCodesNames.
            out->textCodes = textCodesNamed(value);
            if (!out->textCodes) {
                *error = "bad --codes value '" + value + "' (" + textCodesNames() + ")";
                return false;
            }
        } else if (a == "--bin-width") {
            if (!takeValue(args, &i, &value, error)) return false;
            char* end = nullptr;
            const long width = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || width < 1 || width > 65535) {
                *error = "bad --bin-width value '" + value + "' (1-65535)";
                return false;
            }
            out->binWidth = static_cast<int>(width);
        } else if (a == "--format") {
            if (!takeValue(args, &i, &value, error)) return false;
            // A format that is found but carries the program flag is refused as well, so only art
            // formats can be forced. The stored name is the table's own name, not the text that
            // was typed.
            const FileFormat* format = formatNamedLoosely(value);
            if (format == nullptr || format->program) {
                *error = "unknown --format '" + value + "' (" + artFormatNames() + ")";
                return false;
            }
            out->formatName = format->name;
        } else if (a == "--jobs") {
            if (!takeValue(args, &i, &value, error)) return false;
            char* end = nullptr;
            // Same whole-number check as the widths; a count outside 1-1024 is refused, and 0
            // remains the not-given state.
            const long jobs = std::strtol(value.c_str(), &end, 10);
            if (*end || jobs < 1 || jobs > 1024) {
                *error = "bad --jobs value '" + value + "' (1-1024)";
                return false;
            }
            out->exportJobs = static_cast<int>(jobs);
        } else if (a == "--export-list") {
            if (!takeValue(args, &i, &out->exportList, error)) return false;
        } else if (a == "--null") {
            out->listNulSeparated = true;
        } else if (a == "--timeout") {
            if (!takeValue(args, &i, &value, error)) return false;
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            // 0 and negatives are refused because 0 is the field's "no timeout" state, which the
            // check after the loop relies on. The bound of 1e6 seconds keeps the number finite.
            if (*end || !std::isfinite(seconds) || seconds <= 0 || seconds > 1e6) {
                *error = "bad --timeout value '" + value + "' (seconds, more than 0)";
                return false;
            }
            out->timeoutSeconds = seconds;
        } else if (a == "--quiet") {
            out->quiet = true;
        } else if (a == "--thumbnail") {
            // --thumbnail fills exportPath itself. So an earlier --export shows up here as a
            // non-empty exportPath, and a later --export is caught by its own test of
            // thumbnailSize.
            if (!out->exportPath.empty()) {
                *error = "--thumbnail goes alone, without --export";
                return false;
            }
            // Three values in order: SIZE, input FILE, OUT.png. Storing the output in exportPath
            // is what lets the checks after the loop treat a thumbnail as an export. SIZE is
            // checked only after all three have been taken.
            if (!takeValue(args, &i, &value, error) ||
                !takeValue(args, &i, &out->thumbnailInput, error) ||
                !takeValue(args, &i, &out->exportPath, error))
                return false;
            char* end = nullptr;
            const long size = std::strtol(value.c_str(), &end, 10);
            // The size is the longest side in pixels, 1 to 4096.
            if (*end || size < 1 || size > 4096) {
                *error = "bad --thumbnail size '" + value + "' (1-4096)";
                return false;
            }
            out->thumbnailSize = static_cast<int>(size);
        } else if (a == "--export-animation") {
            if (!takeValue(args, &i, &out->animationPath, error)) return false;
        } else if (a == "--animate") {
            if (!takeValue(args, &i, &out->animateAs, error)) return false;
        } else if (a == "--hold") {
            // An hour at most: a hold of days would only make a file of one long frame.
            if (!takeNumber(args, &i, 0, 3600000, "milliseconds, 0-3600000", &number, error))
                return false;
            // holdMs is a double, though only whole milliseconds are taken here.
            out->holdMs = static_cast<double>(number);
            timingGiven = true;
        } else if (a == "--loops") {
            if (!takeNumber(args, &i, 1, 1000, "1-1000", &number, error)) return false;
            out->plays = static_cast<int>(number);
            timingGiven = true;
        } else if (a == "--baud") {
            if (!takeNumber(args, &i, 1, 57600,
                            "300, 1200, 2400, 4800, 9600, 14400, 28800, "
                            "38400 or 57600",
                            &number, error))
                return false;
            // takeNumber only bounds the value; it must also be one of the table's rates. The
            // stored index counts from 1: 300 gives 1, 9600 gives 5 and 57600 gives 9.
            const auto rate = std::find(std::begin(kBaudRates), std::end(kBaudRates), number);
            if (rate == std::end(kBaudRates)) {
                *error = "bad --baud value '" + args[i] +
                         "' (300, 1200, 2400, 4800, 9600, 14400, 28800, 38400 or 57600)";
                return false;
            }
            out->baudIndex = static_cast<int>(rate - std::begin(kBaudRates)) + 1;
            timingGiven = true;
        } else if (a == "--index") {
            out->index = true;
        } else if (a == "--index-file") {
            if (!takeValue(args, &i, &out->indexFile, error)) return false;
        } else if (a == "--query") {
            // Only a missing value is refused, so an empty query can be given.
            if (i + 1 >= args.size()) {
                *error = "option --query needs a value";
                return false;
            }
            out->query = args[++i];
        } else if (a == "--limit") {
            if (!takeValue(args, &i, &value, error)) return false;
            char* end = nullptr;
            const long limit = std::strtol(value.c_str(), &end, 10);
            // There is no upper bound. 0 and negatives are refused, since 0 means no --limit to
            // the check after the loop.
            if (*end || limit < 1) {
                *error = "bad --limit value '" + value + "' (1 or more)";
                return false;
            }
            out->queryLimit = static_cast<size_t>(limit);
        } else if (a == "--machine") {
            // The variants go straight into out->machine; one bad item fails the whole option.
            if (!takeValue(args, &i, &value, error) || !parseMachine(value, &out->machine, error))
                return false;
        } else {
            *error = "unknown option " + a;
            return false;
        }
    }
    // From here on every option is known. Because --thumbnail also sets exportPath, this one test
    // refuses both --export with --export-dir and --thumbnail with --export-dir.
    if (!out->exportPath.empty() && !out->exportDir.empty()) {
        *error = "--export, --export-dir and --thumbnail do not go together";
        return false;
    }
    // exportCells is 0 unless --export-cells was given, and --thumbnail passes through its
    // exportPath.
    if (out->exportPath.empty() && out->exportDir.empty() && out->exportCells != 0) {
        *error = "--export-cells goes with --export or --export-dir";
        return false;
    }
    if (out->exportDir.empty() && !out->exportList.empty()) {
        *error = "--export-list goes with --export-dir";
        return false;
    }
    // exportJobs is 0 unless --jobs was given; --index also accepts it.
    if (out->exportDir.empty() && !out->index && out->exportJobs != 0) {
        *error = "--jobs goes with --export-dir or --index";
        return false;
    }
    // searching() and exporting() come from RunOptions; a run that would do both is refused.
    if (out->searching() && out->exporting()) {
        *error = "--index and --query do not go with an export";
        return false;
    }
    if (!out->query && out->queryLimit != 0) {
        *error = "--limit goes with --query";
        return false;
    }
    // timeoutSeconds is 0 unless --timeout was given. --thumbnail satisfies this check through the
    // exportPath it sets.
    if (out->exportPath.empty() && out->exportDir.empty() && out->timeoutSeconds != 0) {
        *error = "--timeout goes with --export, --export-dir or --thumbnail";
        return false;
    }
    if (out->terminal && out->headless) {
        *error = "--terminal and --headless do not go together";
        return false;
    }
    // --thumbnail also satisfies this check through exportPath, which is why the message names it.
    if (out->exportPath.empty() && out->exportDir.empty() && out->animationPath.empty() &&
        !out->formatName.empty()) {
        *error = "--format goes with --export, --export-dir, --export-animation or --thumbnail";
        return false;
    }
    // --null only changes how names are separated, so it needs a list to read or query results to
    // write.
    if (out->exportList.empty() && !out->query && out->listNulSeparated) {
        *error = "--null goes with --export-list or --query";
        return false;
    }
    // The animation checks come after the others, and paths are made absolute last, only once
    // every check has passed.
    if (!checkAnimationOptions(*out, timingGiven, error)) return false;
    makePathsAbsolute(out);
    return true;
}

// The usage text for --help. Its option list is kept in step with the branches of parseHostOptions
// by hand; nothing ties the two together.
std::string hostOptionsHelp() {
    return "usage: quorvane [host options] [-R:#] [-F:#] [-B:#] [-C:{N,G,A}[I]] [-S:[N|S][A]] [-V] "
           "[files | @listfile]\n"
           "\n"
           "Host options:\n"
           "  --headless         no window; virtual clock\n"
           "  --keys SCRIPT      scripted keyboard input\n"
           "  --linger MS        headless: time to run on after the script (default 2000)\n"
           "  --snapshot FILE    when the run ends, write the screen as PNG\n"
           "  --dump FILE        when the run ends, write the screen as JSON\n"
           "  --settings FILE    the settings file (default ~/.config/quorvane/settings.dat)\n"
           "  --rip-icons DIR    where RIPscrip icons are looked for last; kept in the\n"
           "                     settings (\"\" forgets it)\n"
           "  --width N          canvas width of text art whose SAUCE record gives none\n"
           "                     (ANSI, ASCII, PCBoard, Avatar; 1-65535, default 80)\n"
           "  --codes NAME       codes text art is read with beside ANSI's, whatever its\n"
           "                     name, record or content says: ansi, pcboard, avatar,\n"
           "                     pipe (renegade, telegard, mystic), celerity, wwiv, wildcat\n"
           "  --bin-width N      width of BIN dumps whose SAUCE record gives none (1-65535;\n"
           "                     default: guessed from the cells)\n"
           "  --machine LIST     comma list of no-vesa, no-ems, mono, no-vga\n"
           "  --window-scale N   window: N screen pixels for each pixel, no aspect correction\n"
           "  --terminal         show the program on this terminal (chosen by itself when\n"
           "                     there is no display and input and output are a terminal)\n"
           "  --terminal-graphics kitty|sixel|iterm|blocks|cells\n"
           "                     how the terminal shows pixels, instead of asking it: the\n"
           "                     first four draw every screen as pixels, cells keeps text\n"
           "                     as characters and draws pictures with half blocks\n"
           "  --export OUT.png FILE       write the picture of FILE as PNG, without a window\n"
           "  --export-dir DIR FILE...    a PNG for each FILE in DIR, named FILE.png; a\n"
           "                              directory gives its files, an archive its members\n"
           "  --export-cells 8|9          text cell width of the pictures (default: the text\n"
           "                              size's own, 9 in the 80-column sizes)\n"
           "  --export-aspect legacy|square  legacy stretches text rows to the 4:3 screen of a\n"
           "                              CRT, square keeps square pixels (default: stretched\n"
           "                              when the file's SAUCE record asks for it)\n"
           "  --jobs N                    --export-dir, --index: N files at once (default:\n"
           "                              every core)\n"
           "  --export-list FILE|-        --export-dir: also the names in FILE, one a line\n"
           "  --null                      the list's names end with NUL (find -print0)\n"
           "  --timeout SECONDS           end a file's export that takes longer, and go on\n"
           "  --quiet                     no progress line on the terminal\n"
           "  --thumbnail SIZE FILE OUT.png  a thumbnail of FILE, its longer side at most SIZE\n"
           "  --export-animation OUT FILE what the viewer shows of FILE over time, as an\n"
           "                              animated .gif, .png (APNG) or .webp\n"
           "  --animate gif|png|apng|webp --export-dir: animations instead of pictures\n"
           "  --hold MS                   animations: the finished screen stays MS\n"
           "                              milliseconds (default 2000)\n"
           "  --baud N                    animations: text plays at N baud (300-57600)\n"
           "  --loops N                   animations: an animated picture plays N times\n"
           "  --index DIR...              build or update the search index of the files\n"
           "                              below DIR, archives included\n"
           "  --index-file FILE           the index, also the browser's (default\n"
           "                              $XDG_CACHE_HOME/quorvane/index.sqlite)\n"
           "  --query 'WORDS'             the indexed files that match, best first; filters\n"
           "                              title: author: group: year: format: font: width:\n"
           "  --limit N                   --query: at most N files\n"
           "  --null                      --query: names end with NUL, not a line end\n"
           "  --format NAME               read the files to export as this format (ANSI, BIN,\n"
           "                              XBin, PNG...), not by their names and contents\n"
           "  FILE \"-\"                    --export, --export-animation, --thumbnail: the file\n"
           "                              from standard input\n"
           "  --help, --version\n";
}

}  // namespace qv
