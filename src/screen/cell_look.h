// A cell picture's look on the text screen just set up for it: what the cell viewer and the
// export both load into the VGA before showing or drawing its cells.
#pragma once

#include "formats/text/cell_picture.h"
#include "machine/video.h"

namespace qv {

// Sets the picture's cell width, its font into the font memory (a 512-character font into both
// banks, attribute bit 3 choosing between them), its palette into the DAC entries the attribute
// colours use, iCE colours when it asks for them, and its cells' own colours shown as they are.
void applyCellLook(Video& video, const CellPicture& pic);

}  // namespace qv
