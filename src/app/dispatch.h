// Hands one file to the viewer its format's entry names, sets the per-character pause from the baud
// setting, redraws the browser when the viewer returns and shows the box of its result.
#pragma once

#include <string>

#include "app/program.h"
#include "formats/view_result.h"

namespace qv {

// The file name is the entry's real name as listed (no directory); the viewer opens it in
// currentDirectory, or in the directory given for a file listed from elsewhere.
void dispatchFile(Program& p, const std::string& fileName, const std::string& directory = "");

// Shows the file at path in the viewer of its format as dispatchFile does (the character
// delay of the baud setting, the host told which file it is), without the browser's
// redraw and result box after it: the animated export watches this.
Result viewFile(Program& p, const std::string& path);

// The picture viewer of the file's extension (GIF, BMP, PCX, PNG, JPEG), or of the format
// its first bytes show when they do not match that one, without the check for a VESA BIOS;
// kViewReadFailed for a name that says no picture.
Result viewPictureFile(Program& p, const std::string& fileName);

}  // namespace qv
