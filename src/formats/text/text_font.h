// The font a text file's SAUCE record names (TInfoS): glyphs of a code page, a cell height
// and a cell width (screen/text_look loads it into the emulated VGA).
#pragma once

#include <cstdint>
#include <string>

#include "data/fonts.h"

namespace qv {

struct TextFont {
    int height = 16;                     // cell height in scan lines: 16, 14 or 8
    bool eightPixelCells = false;        // the EGA faces have 8-pixel cells
    const CodePageFont* page = nullptr;  // glyphs 80h-FFh; null for 437
    const WholeFont* face = nullptr;     // all 256 glyphs in the face's own order (Amiga)
    bool utf8 = false;                   // the name says the text is UTF-8
    bool isDefault() const {
        return height == 16 && !eightPixelCells && page == nullptr && face == nullptr;
    }
};

// The font of a FontName: "IBM VGA", "IBM VGA50", "IBM VGA25G", "IBM EGA", "IBM EGA43",
// each with an optional code page (" 850", " 866", " MIK"...), with the fallbacks: a
// trailing "+" dropped, VGA25G as VGA (no 8x19 face), 872 as 855, 667/790/991 as MAZ,
// 867/895 as KAM, an unknown code page as 437. The Amiga faces ("Amiga Topaz 1", "Amiga Topaz
// 1+", "Amiga Topaz 2", "Amiga Topaz 2+", "Amiga MicroKnight", "Amiga MicroKnight+", "Amiga
// P0T-NOoDLE", "Amiga mOsOul", in any letter case) are 8x16 in 8-pixel cells, their text
// read as Latin-1. Other names (C64, Atari faces) and an empty one are IBM VGA in 437.
TextFont textFontNamed(const std::string& name);

// 256 glyphs of `height` rows (16, 14 or 8) for the font's code page: 437's lower half and
// the code page's upper half; or the whole face, its rows picked to fit the height.
void fontGlyphs(const TextFont& font, int height, uint8_t* out);

}  // namespace qv
