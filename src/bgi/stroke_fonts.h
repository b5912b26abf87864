// The ten stroked fonts (numbers 1-10 of settextstyle) as tables: glyphs are strokes in
// font units, x to the right from the glyph's origin and y up from the baseline, with the
// fonts' own advance widths and vertical metrics. The tables are generated from the Hershey
// font data by tools/make_stroke_fonts.py (stroke_fonts.cpp). Bold's strokes are closed
// contours, the outlines of its letters, so that a fill seeded inside a letter stays there.
#pragma once

#include <cstdint>

namespace qv {

struct StrokePoint {
    int8_t x;
    int8_t y;
    uint8_t move;  // 1: the pen moves here without drawing; 0: a line to here
};

struct StrokeFont {
    int first;  // the codes the font has: first .. first + count - 1
    int count;
    int top;        // origin to the top of the capitals
    int descender;  // origin to the lowest descender, negative
    const StrokePoint* points;
    const uint16_t* glyphs;  // codes 32-255: glyph c is points[glyphs[c-32] .. glyphs[c-31])
    const uint8_t* widths;   // advance widths of codes 32-255
};

// kStrokeFonts[n - 1] is font n.
extern const StrokeFont kStrokeFonts[10];

}  // namespace qv
