/*
 * Changes an AnsiState's colours for SGR sequences and for the t form of 24-bit colour. Inverse
 * saves the colours it replaces and puts them back when it ends. Colours outside the 16 ANSI ones
 * go into the state's RGB fields, tagged with kOwnColor. applySgr ends by folding bold, blink and
 * bright into the attribute.
 */
#include "formats/text/ansi_interpreter.h"

namespace qv {

namespace {

// The colours are saved only on the first SGR 7, so a repeated 7 still leaves SGR 27 the colours
// from before inverse. Each call sets black on light grey with bold, blink and bright cleared;
// applySgr recomputes the attribute afterwards.
void startInverse(AnsiState& s) {
    if (!s.inverse) {
        s.inverse = true;
        s.beforeInverse[0] = s.foreground;
        s.beforeInverse[1] = s.background;
        s.boldBeforeInverse = s.bold;
        s.blinkBeforeInverse = s.blink;
        s.brightBeforeInverse[0] = s.brightForeground;
        s.brightBeforeInverse[1] = s.brightBackground;
        s.rgbBeforeInverse[0] = s.foregroundRgb;
        s.rgbBeforeInverse[1] = s.backgroundRgb;
    }
    s.foregroundRgb = s.backgroundRgb = 0;
    s.bold = false;
    s.blink = false;
    s.brightForeground = s.brightBackground = false;
    s.foreground = 0;
    s.background = 7;
}

void endInverse(AnsiState& s) {
    // With no inverse in force, SGR 27 changes nothing.
    if (!s.inverse) return;
    s.inverse = false;
    s.foreground = s.beforeInverse[0];
    s.background = s.beforeInverse[1];
    s.bold = s.boldBeforeInverse;
    s.blink = s.blinkBeforeInverse;
    s.brightForeground = s.brightBeforeInverse[0];
    s.brightBackground = s.brightBeforeInverse[1];
    s.foregroundRgb = s.rgbBeforeInverse[0];
    s.backgroundRgb = s.rgbBeforeInverse[1];
}

uint32_t ownColor(int r, int g, int b) {
    // Each component is clamped to 0..255 (300 becomes 255) and packed as 0xRRGGBB under the
    // kOwnColor tag.
    auto c = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return kOwnColor | (c(r) << 16) | (c(g) << 8) | c(b);
}

// The 256-colour table above the 16 ANSI colours: a 6x6x6 cube, then 24 greys.
uint32_t color256(int n) {
    // The grey ramp: n = 240 gives 8 + 8 * 10 = 88 in each component.
    if (n >= 232) return ownColor(8 + (n - 232) * 10, 8 + (n - 232) * 10, 8 + (n - 232) * 10);
    static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
    // The cube is indexed from 0: n = 196 becomes 180, which picks levels 5, 0 and 0, giving 255,
    // 0, 0.
    n -= 16;
    return ownColor(kLevels[n / 36], kLevels[n / 6 % 6], kLevels[n % 6]);
}

// 38 or 48 followed by 2;r;g;b, 5;n or their colon forms (38:2::r:g:b, whose colour space
// parameter may be left out). Returns the index of the last parameter used.
int extendedColor(AnsiState& s, int i, int last, bool background) {
    // A 38 or 48 with nothing after it uses up every remaining parameter.
    if (i + 1 > last) return last;
    const int form = s.params[i + 1];
    if (form == 5) {
        if (i + 2 > last) return last;
        const int n = s.params[i + 2];
        // An index outside 0..255 uses up both parameters and changes no colour.
        if (n < 0 || n > 255) return i + 2;
        if (n < 16) {
            // The 16 ANSI colours are the attribute's own.
            uint8_t& color = background ? s.background : s.foreground;
            bool& bright = background ? s.brightBackground : s.brightForeground;
            // 38;5;9 gives PC colour 4 with bright set and clears any RGB colour, so the attribute
            // shows it.
            color = ansiColorMap[n & 7];
            bright = n >= 8;
            (background ? s.backgroundRgb : s.foregroundRgb) = 0;
        } else {
            (background ? s.backgroundRgb : s.foregroundRgb) = color256(n);
        }
        return i + 2;
    }
    // An unknown form uses up only its own number.
    if (form != 2) return i + 1;
    int first = i + 2;
    // The colon form may carry a colour space before the three components.
    if (s.colonParams && last - i >= 5) ++first;
    if (first + 2 > last) return last;
    (background ? s.backgroundRgb : s.foregroundRgb) =
        ownColor(s.params[first], s.params[first + 1], s.params[first + 2]);
    return first + 2;
}

}  // namespace

void applySgr(AnsiState& s) {
    // paramIndex counts separators and can run past the array, so the last slot bounds the loop.
    int last = s.paramIndex < AnsiState::kParams ? s.paramIndex : AnsiState::kParams - 1;
    for (int i = 0; i <= last; ++i) {
        int v = s.params[i];
        if (v == 0) {
            s.bold = false;
            s.blink = false;
            s.foreground = 7;
            s.background = 0;
            s.brightForeground = s.brightBackground = s.inverse = false;
            s.foregroundRgb = s.backgroundRgb = 0;
        } else if (v == 1) {
            s.bold = true;
        } else if (v == 5) {
            s.blink = true;
        } else if (v == 7) {
            startInverse(s);
        } else if (v >= 30 && v <= 37) {
            s.foreground = ansiColorMap[v - 30];
            s.brightForeground = false;
            s.foregroundRgb = 0;
        } else if (v >= 40 && v <= 47) {
            s.background = ansiColorMap[v - 40];
            s.brightBackground = false;
            s.backgroundRgb = 0;
        } else if (v == 38 || v == 48) {
            // Moving i past the colour's parameters keeps them from being read as SGR codes: in
            // 38;5;1, the 1 would otherwise set bold.
            i = extendedColor(s, i, last, v == 48);
        } else if (v >= 90 && v <= 97) {
            s.foreground = ansiColorMap[v - 90];
            s.brightForeground = true;
            s.foregroundRgb = 0;
        } else if (v >= 100 && v <= 107) {
            // Shown as a bright background with iCE colours, as blinking without.
            s.background = ansiColorMap[v - 100];
            s.brightBackground = true;
            s.backgroundRgb = 0;
        } else if (v == 22) {
            s.bold = false;
        } else if (v == 25) {
            s.blink = false;
        } else if (v == 27) {
            endInverse(s);
        } else if (v == 39) {
            s.foreground = 7;
            s.brightForeground = false;
            s.foregroundRgb = 0;
        } else if (v == 49) {
            s.background = 0;
            s.brightBackground = false;
            s.backgroundRgb = 0;
        }
        // Underline (4, 24) and concealed text (8, 28) have no form on the screen.
    }
    // Bits 3 of both colours are set once here, after every parameter, so their order does not
    // matter.
    s.updateAttribute();
}

void applyRgbT(AnsiState& s) {
    // Exactly four parameters tell it from the window operations (ESC [ 8 ; h ; w t).
    if (s.paramIndex != 3 || s.params[0] > 1) return;
    (s.params[0] == 1 ? s.foregroundRgb : s.backgroundRgb) =
        ownColor(s.params[1], s.params[2], s.params[3]);
}

}  // namespace qv
