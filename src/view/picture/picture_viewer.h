// The picture viewer: a picture file full-screen, in the mode that suits it, drawn row by
// row as its decoder reads it (Esc while drawing returns at once; an animation stops for
// any key), then a wait for a key. Returns a result and leaves the screen in the
// picture's mode.
#pragma once

#include <string>

#include "formats/format_table.h"
#include "screen/program.h"

namespace qv {

// Shows the file at path with the row's picture decoder, whatever its first bytes are.
Result viewPicture(Program& p, const std::string& path, const FileFormat& format);

// p.currentDirectory + fileName with the decoder of that format.

Result viewGif(Program& p, const std::string& fileName);
Result viewBmp(Program& p, const std::string& fileName);
Result viewPcx(Program& p, const std::string& fileName);
Result viewJpeg(Program& p, const std::string& fileName);
Result viewPng(Program& p, const std::string& fileName);

}  // namespace qv
