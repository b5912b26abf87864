#include "app/view_files.h"

#include "app/dispatch.h"
#include "app/startup.h"
#include "dos/directory_names.h"
#include "dos/files.h"
#include "screen/fatal.h"
#include "screen/toolkit.h"

namespace qv {

namespace {

constexpr size_t kListLineChars = 254;
constexpr uint8_t kSearchAttributes =
    kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrDirectory | kAttrArchive;

// Hands every file of the directory that matches the mask to the dispatcher, in name order.
void showMatchingFiles(Program& p, DirectoryNames& names, const std::string& directory,
                       const std::string& mask) {
    for (const DirEntry& found : names.find(directory, mask, kSearchAttributes)) {
        if (found.attributes & kAttrDirectory) continue;
        p.currentDirectory = directory;
        dispatchFile(p, found.name);
    }
}

// Every name of the command line, each looked up in its own directory; without names, the
// include masks in the current directory.
void showCommandLineFiles(Program& p) {
    DirectoryNames names;
    for (const Program::CommandLineFile& file : p.commandLineFiles)
        showMatchingFiles(p, names, file.directory, file.mask);
    if (!p.commandLineFiles.empty()) return;
    const std::string here = p.currentDirectory;
    for (int slot = 0; slot < static_cast<int>(Settings::kMaskSlots); ++slot) {
        const std::string mask = p.includeMask(slot);
        if (mask.empty()) break;
        showMatchingFiles(p, names, here, mask);
    }
}

std::string withoutLeadingBlanks(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first);
}

// A list file ("-": standard input, a pipe or a terminal as well as a file): one name or
// mask a line; lines holding a ";" anywhere are remarks.
void showListFileFiles(Program& p) {
    File file;
    if (!file.openSequential(p.listFileName)) {
        std::string reason = fileProblem(p.listFileName);
        p.pc.process().writeError("quorvane: cannot read the list file " + p.listFileName + ": " +
                                  (reason.empty() ? "cannot be opened" : reason) + "\n");
        fatalError(p, 2);
    }
    DirectoryNames names;  // each directory read once, however many lines name it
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
        std::string directory = parts.directory;
        if (!parts.drive.empty() && (parts.directory.empty() || parts.directory[0] != '/')) {
            directory = "/" + parts.directory;
        }
        showMatchingFiles(p, names, directory, parts.name + parts.extension);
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
