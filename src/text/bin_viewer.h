// The BIN viewer: a raw text screen dump, its width taken from the SAUCE record at its end,
// loaded straight into text memory and panned pixel by pixel when larger than 80x25.
#pragma once

#include <string>

#include "frame/program.h"

namespace qv {

// Opens p.currentDirectory followed by fileName. Returns kViewOpenFailed when the file
// cannot be opened, kViewBinWidthUnknown when the width cannot be found, else kViewOk.
int viewBinFile(Program& p, const std::string& fileName);

}  // namespace qv
