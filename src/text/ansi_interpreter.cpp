/*
 * Applies the SGR (ESC [ ... m) parameters to AnsiState. Parameters take effect in order, so a
 * later one overrides an earlier one of the same sequence. The attribute is recomputed once, at
 * the end. Inverse saves the colours and bold, blink and bright flags on entry and restores them
 * on leaving.
 */
#include "text/ansi_interpreter.h"

namespace qv {

namespace {

// Only the first 7 saves, so with "31;7;7" the saved foreground stays the red of 31 and is not the
// black the first 7 set.
void startInverse(AnsiState& s) {
    if (!s.inverse) {
        s.inverse = true;
        s.beforeInverse[0] = s.foreground;
        s.beforeInverse[1] = s.background;
        s.boldBeforeInverse = s.bold;
        s.blinkBeforeInverse = s.blink;
        s.brightBeforeInverse[0] = s.brightForeground;
        s.brightBeforeInverse[1] = s.brightBackground;
    }
    s.bold = false;
    s.blink = false;
    s.brightForeground = s.brightBackground = false;
    s.foreground = 0;
    s.background = 7;
}

// Ending inverse when it is not on changes nothing.
void endInverse(AnsiState& s) {
    if (!s.inverse) return;
    s.inverse = false;
    s.foreground = s.beforeInverse[0];
    s.background = s.beforeInverse[1];
    s.bold = s.boldBeforeInverse;
    s.blink = s.blinkBeforeInverse;
    s.brightForeground = s.brightBeforeInverse[0];
    s.brightBackground = s.brightBeforeInverse[1];
}

}  // namespace

void applySgr(AnsiState& s) {
    // With more than six parameters, paramIndex passes the array's end; clamping keeps the reads
    // inside it. For example, eight parameters give paramIndex 7 and last 5.
    int last = s.paramIndex < AnsiState::kParams ? s.paramIndex : AnsiState::kParams - 1;
    for (int i = 0; i <= last; ++i) {
        int v = s.params[i];
        if (v == 0) {
            s.bold = false;
            s.blink = false;
            s.foreground = 7;
            s.background = 0;
            // Reset turns inverse off without restoring the saved colours.
            s.brightForeground = s.brightBackground = s.inverse = false;
        } else if (v == 1) {
            s.bold = true;
        } else if (v == 5) {
            s.blink = true;
        } else if (v == 7) {
            startInverse(s);
        } else if (v >= 30 && v <= 37) {
            // 31 takes index 1, which the map turns into PC colour 4.
            s.foreground = ansiColorMap[v - 30];
            s.brightForeground = false;
        } else if (v >= 40 && v <= 47) {
            s.background = ansiColorMap[v - 40];
            s.brightBackground = false;
        } else if (v >= 90 && v <= 97) {
            s.foreground = ansiColorMap[v - 90];
            s.brightForeground = true;
        } else if (v >= 100 && v <= 107) {
            // Shown as a bright background with iCE colours, as blinking without.
            s.background = ansiColorMap[v - 100];
            s.brightBackground = true;
        } else if (v == 22) {
            s.bold = false;
        } else if (v == 25) {
            s.blink = false;
        } else if (v == 27) {
            endInverse(s);
        } else if (v == 39) {
            s.foreground = 7;
            s.brightForeground = false;
        } else if (v == 49) {
            s.background = 0;
            s.brightBackground = false;
        }
        // Underline (4, 24) and concealed text (8, 28) have no form on the screen.
    }
    // Folds bold and blink into bit 3: "1;34" gives foreground 1|8 = 9 on background 0, attribute
    // 0x09.
    s.updateAttribute();
}

}  // namespace qv
