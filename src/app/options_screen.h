// The options screen: a full-screen form over the settings record. Enter keeps the
// changes, Esc restores the record as it was on entry, Alt+S saves it.
#pragma once

#include "app/program.h"

namespace qv {

void runOptionsScreen(Program& p);

}  // namespace qv
