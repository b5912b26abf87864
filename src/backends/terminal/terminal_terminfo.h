// How many colours the terminal shows, as its terminfo entry says when the environment is
// silent: the entry's colour count and the flags of terminals that take 24-bit colours.
#pragma once

#include "backends/terminal/terminal_cells.h"

namespace qv {

struct TerminfoColors {
    bool found = false;   // the entry was there and readable
    int colors = 0;       // its "colors" number
    bool direct = false;  // it takes 24-bit colours: Tc, RGB or setrgbf
};

// The entry of the terminal named term, from the terminfo database (TERMINFO, TERMINFO_DIRS
// and the system's directories). Not found when term is empty or the entry is missing.
TerminfoColors terminfoColors(const char* term);

// COLORTERM first, as terminals set it where their entry lags behind; then the terminfo
// entry; then, with no entry to read, what TERM's name says.
ColorDepth colorDepthOf(const char* colorterm, const char* term);

}  // namespace qv
