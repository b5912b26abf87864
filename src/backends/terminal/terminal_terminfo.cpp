#include "backends/terminal/terminal_terminfo.h"

#include <curses.h>
#include <term.h>

#include <string>

namespace qv {

TerminfoColors terminfoColors(const char* term) {
    TerminfoColors info;
    if (!term || !*term) return info;
    // The entry is read into a terminal of its own, which is dropped again: the screen is
    // ours, curses draws nothing. The descriptor is only asked for its size, so an invalid
    // one keeps curses from touching the terminal at all.
    TERMINAL* const before = cur_term;
    int status = 0;
    if (setupterm(term, -1, &status) != OK || status != 1) {
        // A failed setup may still leave a half-made terminal behind.
        if (cur_term && cur_term != before) del_curterm(cur_term);
        set_curterm(before);
        return info;
    }
    info.found = true;
    const int colors = tigetnum(const_cast<char*>("colors"));
    info.colors = colors > 0 ? colors : 0;
    const char* setrgbf = tigetstr(const_cast<char*>("setrgbf"));
    info.direct = tigetflag(const_cast<char*>("Tc")) > 0 ||
                  tigetflag(const_cast<char*>("RGB")) > 0 ||
                  (setrgbf != nullptr && setrgbf != reinterpret_cast<const char*>(-1));
    TERMINAL* const made = cur_term;
    set_curterm(before);
    del_curterm(made);
    return info;
}

ColorDepth colorDepthOf(const char* colorterm, const char* term) {
    const std::string ct = colorterm ? colorterm : "";
    if (ct == "truecolor" || ct == "24bit") return ColorDepth::TrueColor;
    const TerminfoColors info = terminfoColors(term);
    if (!info.found) return colorDepthFrom(colorterm, term);
    if (info.direct || info.colors >= (1 << 24)) return ColorDepth::TrueColor;
    if (info.colors >= 256) return ColorDepth::Palette256;
    return ColorDepth::Basic16;
}

}  // namespace qv
