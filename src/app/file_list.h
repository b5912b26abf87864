// The browser's file list: reading a directory (subdirectories first, then the files that
// match the include masks), sorting it, and filling in SAUCE titles and authors one file
// per idle turn.
#pragma once

#include <vector>

#include "app/program.h"

namespace qv {

// Reads currentDirectory into the list, sorts it and selects the first file.
void readFileList(Program& p);
// Sorts the list: directories by name, then the files by the sort mode.
void sortFileList(Program& p);
// The directory an entry's file is in: its own, or the list's.
std::string entryDirectory(const Program& p, const FileEntry& entry);
// Reads the SAUCE record of the next entry of the scan; sets sauceDone at the end.
void scanNextSauce(Program& p);

// The sorting steps over a list whose first dirCount entries will be its directories once
// sorted: directories before files, directories by name, files by the sort mode (0 none,
// 1 base name, 2 extension then base name). The quick sort is not stable; with sort mode 0
// the files keep the order its first step leaves, which is what the user sees.
void sortEntries(std::vector<FileEntry>& entries, int dirCount, int sortMode);

}  // namespace qv
