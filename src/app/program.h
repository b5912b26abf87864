// The application's state: one Program lives for the whole run and is passed by reference
// to the parts of the application; the viewers and the export take only its viewing context
// (screen/viewing_context.h). No hidden globals.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "screen/settings.h"
#include "screen/viewing_context.h"

namespace qv {

// One entry of the browser's file list.
struct FileEntry {
    std::string name;         // the host's real name, used for opening
    std::string displayName;  // as listed: lower case when lowerCaseNames
    std::string title;        // SAUCE title (35 bytes) or "[directory]"
    std::string author;       // SAUCE author (20 bytes)
    // Where the file is when not in the list's directory (a name given on the command line
    // from another directory): absolute, with a trailing separator.
    std::string directory;
    bool isDirectory = false;
    bool isTagged = false;
};

struct FileList {
    // Enough for any directory people keep art in (100,000 entries list in well under a
    // second); a larger one lists its first million, and the browser says so.
    static constexpr int kMaxEntries = 1000000;
    std::vector<FileEntry> entries;  // entry number n is entries[n - 1]
    int dirCount = 0;
    int selectedIndex = 1;
    int cursorRow = 1;
    int sauceIndex = 1;
    bool sauceDone = false;
    int fileCount() const { return static_cast<int>(entries.size()); }
    FileEntry& entry(int number) { return entries[static_cast<size_t>(number - 1)]; }
};

struct Program : ViewingContext {
    explicit Program(Pc& machine) : ViewingContext(machine) {}

    std::string settingsPath;  // where the settings block lives
    // --rip-icons: the icon folder to use and save ("" clears the saved one).
    std::optional<std::string> ripIconsOption;

    // Set by the command line.
    bool viewFilesMode = false;
    std::string listFileName;
    std::string currentDirectory;  // empty: the current directory of the process
    // The full file names given on the command line, beside the 10-byte include slots
    // that keep at most 9 characters of each. Empty strings where the slot holds its own.
    std::array<std::string, Settings::kMaskSlots> commandLineNames;
    // Every name of the command line, beyond the slots too, each with its own directory.
    struct CommandLineFile {
        std::string directory;  // absolute, with a trailing separator
        std::string mask;
    };
    std::vector<CommandLineFile> commandLineFiles;

    // Start-up state.
    std::string startDirectory;
    int startDrive = 2;

    // The browser.
    FileList files;
    bool browserShown = false;
    // The list holds the matches of a search of the index (F9), not a directory: Esc goes
    // back to the directory.
    bool searchResults = false;
    std::string indexPath;  // the search index the browser searches and builds

    // The include mask of a slot as the file list uses it: the full command-line name
    // when one was given for the slot, else the settings slot.
    std::string includeMask(int slot) const {
        const std::string& full = commandLineNames[static_cast<size_t>(slot)];
        return full.empty() ? settings.includeMask(slot) : full;
    }
};

}  // namespace qv
