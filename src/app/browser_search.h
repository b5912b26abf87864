// The browser's search of the index (F9): a line for the words, the matches below the
// directory shown listed in place of it (each entry keeping its own directory, so it opens
// as from its folder), and an offer to build the index of the place when it has none.
#pragma once

#include "app/program.h"

namespace qv {

void searchIndex(Program& p);
// Esc over the matches: the directory listed again.
void leaveSearchResults(Program& p);

}  // namespace qv
