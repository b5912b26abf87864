#include "frame/view_files.h"

#include "frame/dispatch.h"
#include "frame/fatal.h"
#include "frame/startup.h"
#include "frame/toolkit.h"
#include "platform/files.h"

namespace qv {

namespace {

constexpr size_t kListLineChars = 254;
constexpr uint8_t kSearchAttributes =
    kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrDirectory | kAttrArchive;

// Hands every file that matches the mask in currentDirectory to the dispatcher, in the
// order of the directory search.
void showMatchingFiles(Program& p, const std::string& mask) {
    DirectorySearch search;
    DirEntry found;
    for (bool ok = search.findFirst(p.currentDirectory + mask, kSearchAttributes, &found); ok;
         ok = search.findNext(&found)) {
        if (found.attributes & kAttrDirectory) continue;
        dispatchFile(p, found.name);
    }
}

// The names of the command line: the include masks, looked up in the directory of the
// first name (the current directory of the process when it had none).
void showCommandLineFiles(Program& p) {
    for (int slot = 0; slot < static_cast<int>(Settings::kMaskSlots); ++slot) {
        const std::string mask = p.includeMask(slot);
        if (mask.empty()) break;
        showMatchingFiles(p, mask);
    }
}

std::string withoutLeadingBlanks(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first);
}

// A list file: one name or mask a line; lines holding a ";" anywhere are remarks.
void showListFileFiles(Program& p) {
    File file;
    if (!file.open(p.listFileName, File::Mode::Read)) fatalError(p, 2);
    std::string line;
    while (file.readLine(&line, kListLineChars)) {
        if (line.find(';') != std::string::npos) continue;
        const std::string name = withoutLeadingBlanks(line);
        if (name.empty()) continue;
        const PathParts parts = splitPath(name);
        if (parts.name.empty() && parts.extension.empty()) continue;
        // Drive C is the root of the host; other drive letters are not present.
        if (!parts.drive.empty() &&
            std::toupper(static_cast<unsigned char>(parts.drive[0])) != 'C') {
            continue;
        }
        p.currentDirectory = parts.directory;
        if (!parts.drive.empty() && (parts.directory.empty() || parts.directory[0] != '/')) {
            p.currentDirectory = "/" + parts.directory;
        }
        showMatchingFiles(p, parts.name + parts.extension);
    }
    file.close();
}

}  // namespace

void viewCommandLineFiles(Program& p) {
    drawExitScreen(p, 1);
    if (p.listFileName.empty()) {
        showCommandLineFiles(p);
    } else {
        showListFileFiles(p);
    }
}

}  // namespace qv
