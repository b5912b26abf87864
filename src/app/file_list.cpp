#include "app/file_list.h"

#include <numeric>

#include "app/browser_list.h"
#include "dos/directory_names.h"
#include "dos/files.h"
#include "formats/sauce/sauce_fields.h"
#include "machine/cp437.h"
#include "screen/fatal.h"
#include "screen/message_box.h"

namespace qv {

namespace {

constexpr uint32_t kLowHeapBytes = 64000;
constexpr uint8_t kFileAttributes = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && lowerCase(a) == lowerCase(b);
}

bool heapLow(Program& p) {
    return p.pc.process().freeHeapBytes() < kLowHeapBytes;
}

FileEntry makeEntry(Program& p, const std::string& name) {
    FileEntry entry;
    entry.name = name;
    entry.displayName = utf8ToCp437(p.settings.lowerCaseNames() ? lowerCase(name) : name);
    return entry;
}

bool isRoot(const std::string& directory) {
    return directory == "/";
}

// The list's directory in absolute form with a trailing separator, so that it names the
// same place after the change into it and every viewer can put a name behind it.
void normaliseDirectory(Program& p) {
    if (p.currentDirectory.empty()) return;
    std::string absolute = p.pc.dos().absolutePath(p.currentDirectory);
    if (absolute.empty() || absolute.back() != '/') absolute += '/';
    p.currentDirectory = absolute;
}

void directoryPass(Program& p) {
    FileList& list = p.files;
    const bool atRoot = isRoot(p.pc.dos().absolutePath(
        p.currentDirectory.empty() ? std::string(".") : p.currentDirectory));
    DirectorySearch search;
    DirEntry found;
    for (bool ok = search.findFirst(p.currentDirectory + "*.*", kAttrDirectory, &found); ok;
         ok = search.findNext(&found)) {
        if (found.attributes & kAttrDirectory) {
            // The root has no parent to go to.
            if (found.name != "." && !(found.name == ".." && atRoot)) {
                if (list.fileCount() >= FileList::kMaxEntries) break;
                FileEntry entry = makeEntry(p, found.name);
                entry.title = "[directory]";
                entry.isDirectory = true;
                list.entries.push_back(std::move(entry));
                ++list.dirCount;
            }
        }
        if (heapLow(p)) break;
    }
}

// Adds the files of the directory that match the mask; a directory other than the list's
// goes with each entry.
void listMatches(Program& p, DirectoryNames& names, const std::string& directory,
                 const std::string& mask, bool elsewhere) {
    FileList& list = p.files;
    const std::vector<std::string>& args = p.pc.process().arguments();
    const std::string self = args.empty() ? std::string() : args[0];
    for (const DirEntry& found : names.find(directory, mask, kFileAttributes)) {
        if (found.attributes & kAttrDirectory) continue;
        if (equalsIgnoringCase(found.name, self)) continue;
        if (list.fileCount() >= FileList::kMaxEntries) return;
        FileEntry entry = makeEntry(p, found.name);
        if (elsewhere) entry.directory = directory;
        list.entries.push_back(std::move(entry));
        if (heapLow(p)) return;
    }
}

// The include masks in the list's directory. Names given on the command line are used
// whole, beyond the record's slots too; those from a directory other than the first name's
// are listed from their own directory while the list shows the first name's.
void filePass(Program& p) {
    DirectoryNames names;
    const std::vector<Program::CommandLineFile>& given = p.commandLineFiles;
    const std::string home = given.empty() ? std::string() : given[0].directory;
    auto fromElsewhere = [&](size_t i) {
        return given[i].directory != home &&
               (i >= Settings::kMaskSlots || !p.commandLineNames[i].empty());
    };
    for (int slot = 0; slot < static_cast<int>(Settings::kMaskSlots); ++slot) {
        const std::string mask = p.includeMask(slot);
        if (mask.empty()) break;
        if (static_cast<size_t>(slot) < given.size() && fromElsewhere(static_cast<size_t>(slot)))
            continue;
        listMatches(p, names, p.currentDirectory, mask, false);
    }
    for (size_t i = Settings::kMaskSlots; i < given.size(); ++i)
        if (!fromElsewhere(i)) listMatches(p, names, p.currentDirectory, given[i].mask, false);
    if (p.currentDirectory != home) return;
    for (size_t i = 0; i < given.size(); ++i)
        if (fromElsewhere(i)) listMatches(p, names, given[i].directory, given[i].mask, true);
}

// Nothing listed: the root with every file, and when even that lists nothing, the root's
// directories too, so the user always has somewhere to go and the reading never repeats.
void fallBackToRoot(Program& p) {
    if (heapLow(p)) fatalError(p, 8);
    p.currentDirectory.assign(1, '/');
    p.pc.dos().selectDrive(2);
    p.pc.dos().changeDirectory(p.currentDirectory);
    p.settings.setIncludeMask(0, "*.*");
    p.commandLineNames[0].clear();
    p.commandLineFiles.clear();
    filePass(p);
    if (p.files.fileCount() == 0) directoryPass(p);
}

// The sort keys of an entry: its listed name and that name's base and extension (with the
// dot; empty when there is none).
struct SortKey {
    const std::string* name;
    std::string base;
    std::string extension;
    bool isDirectory;
};

SortKey keyOf(const FileEntry& entry) {
    const std::string& name = entry.displayName;
    const size_t dot = name.rfind('.');
    SortKey key{&name, name, std::string(), entry.isDirectory};
    if (dot != std::string::npos && dot != 0) {
        key.base = name.substr(0, dot);
        key.extension = name.substr(dot);
    }
    return key;
}

using Compare = int (*)(const SortKey&, const SortKey&);

int compareDirectoryFirst(const SortKey& a, const SortKey& b) {
    return static_cast<int>(b.isDirectory) - static_cast<int>(a.isDirectory);
}
int compareName(const SortKey& a, const SortKey& b) {
    return a.name->compare(*b.name);
}
int compareBase(const SortKey& a, const SortKey& b) {
    return a.base.compare(b.base);
}
int compareExtension(const SortKey& a, const SortKey& b) {
    return a.extension.compare(b.extension);
}

// The one quick sort of the list over the positions lo..hi of `order`. The pivot is the
// entry in the middle position when a range starts; it stays that entry while others move.
void quickSort(std::vector<int>& order, const std::vector<SortKey>& keys, int lo, int hi,
               Compare compare) {
    while (lo < hi) {
        const SortKey& pivot = keys[static_cast<size_t>(order[static_cast<size_t>((lo + hi) / 2)])];
        int i = lo;
        int j = hi;
        auto at = [&](int pos) -> const SortKey& {
            return keys[static_cast<size_t>(order[static_cast<size_t>(pos)])];
        };
        do {
            while (compare(at(i), pivot) < 0) ++i;
            while (compare(pivot, at(j)) < 0) --j;
            if (i <= j) {
                std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // The smaller side recursively, the larger one in this loop: the order of the
        // result is the same as sorting (lo, j) and then (i, hi), the depth stays small.
        if (j - lo < hi - i) {
            if (lo < j) quickSort(order, keys, lo, j, compare);
            lo = i;
        } else {
            if (i < hi) quickSort(order, keys, i, hi, compare);
            hi = j;
        }
    }
}

// Sorts the runs of two or more neighbouring files with one extension by base name.
void sortExtensionRuns(std::vector<int>& order, const std::vector<SortKey>& keys, int first,
                       int last) {
    int runStart = first;
    for (int pos = first + 1; pos <= last + 1; ++pos) {
        const bool runEnds =
            pos > last ||
            keys[static_cast<size_t>(order[static_cast<size_t>(pos)])].extension !=
                keys[static_cast<size_t>(order[static_cast<size_t>(runStart)])].extension;
        if (!runEnds) continue;
        if (pos - 1 > runStart) quickSort(order, keys, runStart, pos - 1, compareBase);
        runStart = pos;
    }
}

}  // namespace

void sortEntries(std::vector<FileEntry>& entries, int dirCount, int sortMode) {
    const int count = static_cast<int>(entries.size());
    if (count == 0) return;
    std::vector<SortKey> keys;
    keys.reserve(entries.size());
    for (const FileEntry& entry : entries) keys.push_back(keyOf(entry));
    std::vector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);

    quickSort(order, keys, 0, count - 1, compareDirectoryFirst);
    if (dirCount > 1) quickSort(order, keys, 0, dirCount - 1, compareName);
    if (dirCount < count - 1) {
        if (sortMode == 1) quickSort(order, keys, dirCount, count - 1, compareBase);
        if (sortMode == 2) {
            quickSort(order, keys, dirCount, count - 1, compareExtension);
            sortExtensionRuns(order, keys, dirCount, count - 1);
        }
    }

    std::vector<FileEntry> sorted;
    sorted.reserve(entries.size());
    for (int index : order) sorted.push_back(std::move(entries[static_cast<size_t>(index)]));
    entries = std::move(sorted);
}

void readFileList(Program& p) {
    FileList& list = p.files;
    list.entries.clear();
    list.dirCount = 0;
    list.sauceDone = false;
    list.sauceIndex = 1;
    if (p.browserShown) showListNote(p, "(reading)");
    normaliseDirectory(p);
    if (!p.currentDirectory.empty()) p.pc.dos().changeDirectory(p.currentDirectory);
    directoryPass(p);
    filePass(p);
    if (list.fileCount() == 0) fallBackToRoot(p);
    if (list.fileCount() >= FileList::kMaxEntries && p.browserShown)
        showCenteredNotice(
            p, "Only the first " + std::to_string(FileList::kMaxEntries) + " entries are listed");
    sortFileList(p);
    list.selectedIndex = list.fileCount() > list.dirCount ? list.dirCount + 1 : 1;
}

std::string entryDirectory(const Program& p, const FileEntry& entry) {
    return entry.directory.empty() ? p.currentDirectory : entry.directory;
}

void sortFileList(Program& p) {
    FileList& list = p.files;
    if (list.fileCount() == 0) return;
    if (p.browserShown) showListNote(p, "(sorting)");
    sortEntries(list.entries, list.dirCount, p.settings.sortMode());
    if (p.browserShown) clearListNote(p);
}

void scanNextSauce(Program& p) {
    FileList& list = p.files;
    if (list.sauceIndex > list.fileCount()) {
        list.sauceDone = true;
        return;
    }
    const int number = list.sauceIndex++;
    FileEntry& entry = list.entry(number);
    if (entry.isDirectory) return;
    if (!readSauceFields(entryDirectory(p, entry) + entry.name, &entry.title, &entry.author))
        return;
    const int first = windowFirstEntry(p);
    if (p.browserShown && number >= first && number < first + kListRows) {
        drawEntryRow(p, number - first + 1, entry);
    }
}

}  // namespace qv
