// Where a viewer finds its file: the browser's directory followed by the listed name.
#pragma once

#include <string>

#include "app/program.h"

namespace qv {

// A directory joined with a name; an empty directory means the process's own.
inline std::string pathIn(const std::string& dir, const std::string& fileName) {
    if (dir.empty()) return fileName;
    if (dir.back() == '/' || dir.back() == '\\') return dir + fileName;
    return dir + "/" + fileName;
}

// The browser's directory joined with the name.
inline std::string viewerFilePath(const Program& p, const std::string& fileName) {
    return pathIn(p.currentDirectory, fileName);
}

}  // namespace qv
