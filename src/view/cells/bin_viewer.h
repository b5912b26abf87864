// The cell viewer: a picture of cells (a BIN dump, or a fixed canvas such as an XBin with its
// own font and colours) loaded straight into text memory and panned pixel by pixel when
// larger than 80x25.
#pragma once

#include <string>

#include "formats/format_table.h"
#include "formats/view_result.h"
#include "screen/viewing_context.h"

namespace qv {

// Reads the file at path whole with the row's cell decoder and shows it. Returns
// kViewOpenFailed when the file cannot be read, the decoder's result when it refuses the file
// without words (kViewBinWidthUnknown when a dump's width cannot be found), else kViewOk: a
// refusal in words is shown in a box.
Result viewCells(ViewingContext& p, const std::string& path, const FileFormat& format);

}  // namespace qv
