// The text viewer's entry point: opens a text file (ANSI art, plain text, anything the
// dispatcher does not hand elsewhere), interprets it into the scroll-back buffer and shows
// it, or plays it live onto the screen when the animation setting is on.
#pragma once

#include <string>

#include "formats/format_table.h"
#include "screen/program.h"

namespace qv {

// Reads the file at path as text in the row's codes. Returns kViewOpenFailed when the file
// cannot be opened, kViewOk in every other case.
Result viewText(Program& p, const std::string& path, const FileFormat& format);

// p.currentDirectory followed by fileName, in the codes its name and record say.
Result viewTextFile(Program& p, const std::string& fileName);

}  // namespace qv
