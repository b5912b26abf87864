// Where a viewer finds its file: the browser's directory followed by the listed name.
#pragma once

#include <string>

#include "screen/program.h"

namespace qv {

// currentDirectory joined with the name; an empty directory means the process's own.
inline std::string viewerFilePath(const Program& p, const std::string& fileName) {
    const std::string& dir = p.currentDirectory;
    if (dir.empty()) return fileName;
    if (dir.back() == '/' || dir.back() == '\\') return dir + fileName;
    return dir + "/" + fileName;
}

}  // namespace qv
