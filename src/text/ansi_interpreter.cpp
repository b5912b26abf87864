#include "text/ansi_interpreter.h"

namespace qv {

void applySgr(AnsiState& s) {
    int last = s.paramIndex < AnsiState::kParams ? s.paramIndex : AnsiState::kParams - 1;
    for (int i = 0; i <= last; ++i) {
        int v = s.params[i];
        if (v == 0) {
            s.bold = false;
            s.blink = false;
            s.foreground = 7;
            s.background = 0;
        } else if (v == 1) {
            s.bold = true;
        } else if (v == 5) {
            s.blink = true;
        } else if (v == 7) {
            s.bold = false;
            s.blink = false;
            s.foreground = 0;
            s.background = 7;
        } else if (v >= 30 && v <= 37) {
            s.foreground = ansiColorMap[v - 30];
        } else if (v >= 40 && v <= 47) {
            s.background = ansiColorMap[v - 40];
        }
    }
    s.updateAttribute();
}

}  // namespace qv
