// The BIN viewer: a raw text screen dump, its width taken from the SAUCE record at its end,
// loaded straight into text memory and panned pixel by pixel when larger than 80x25.
#pragma once

#include <string>

#include "formats/text/canvas_file.h"
#include "screen/program.h"

namespace qv {

// Opens p.currentDirectory followed by fileName. Returns kViewOpenFailed when the file
// cannot be opened, kViewBinWidthUnknown when the width cannot be found, else kViewOk.
int viewBinFile(Program& p, const std::string& fileName);

// A picture of fixed size with its own font and colours (XBin), shown as a BIN dump is, in
// 8-pixel cells, after its font is loaded into the VGA's font memory and its palette into
// the DAC. A file that cannot be read says why in a box.
int viewCanvasFile(Program& p, const std::string& fileName, CanvasFormat format);

}  // namespace qv
