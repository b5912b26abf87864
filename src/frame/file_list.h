// The browser's file list: reading a directory (subdirectories first, then the files that
// match the include masks), sorting it, and filling in SAUCE titles and authors one file
// per idle turn.
#pragma once

#include "frame/program.h"

namespace qv {

// Reads currentDirectory into the list, sorts it and selects the first file.
void readFileList(Program& p);
// Sorts the list: directories by name, then the files by the sort mode.
void sortFileList(Program& p);
// Reads the SAUCE record of the next entry of the scan; sets sauceDone at the end.
void scanNextSauce(Program& p);

}  // namespace qv
