// The text viewer's entry point: opens a text file (ANSI art, plain text, anything the
// dispatcher does not hand elsewhere), interprets it into the scroll-back buffer and shows
// it, or plays it live onto the screen when the animation setting is on.
#pragma once

#include <string>

#include "screen/program.h"

namespace qv {

// Opens p.currentDirectory followed by fileName. Returns kViewOpenFailed when the file
// cannot be opened, kViewOk in every other case.
int viewTextFile(Program& p, const std::string& fileName);

}  // namespace qv
