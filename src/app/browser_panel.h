// The two information lines of the browser screen: the directory line (row 17) and the
// settings line behind the f2-f8 labels (row 18).
#pragma once

#include "app/program.h"

namespace qv {

void writeDirectoryLine(Program& p);
void writeSettingsLine(Program& p);
// The f3 value alone; the cell size shows all six cells after an f3 change.
void writeFontSize(Program& p, bool afterChange);
void writeColorType(Program& p);
void writeAnimation(Program& p);
void writeBaud(Program& p);
void writeScrolling(Program& p);
void writeSortMode(Program& p);

}  // namespace qv
