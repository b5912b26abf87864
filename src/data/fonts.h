// The PC's ROM fonts and the upper halves of its other code pages, as data: the emulated VGA
// loads them, the drawing library draws its default text with the 8x8 one, and text art
// takes the code page its SAUCE record names.
#pragma once

#include <cstdint>

namespace qv {

// The ROM fonts: 256 glyphs, one byte per pixel row, bit 7 the leftmost pixel.
extern const uint8_t kFont8x16[256 * 16];
extern const uint8_t kFont8x14[256 * 14];
extern const uint8_t kFont8x8[256 * 8];

// The glyphs of characters 80h-FFh of the ROM fonts for another code page (SAUCE names it:
// "850", "866", "KAM"...); the lower halves are those of 437.
struct CodePageFont {
    const char* name;
    const uint8_t* upper8x16;  // 128 glyphs of 16 rows
    const uint8_t* upper8x14;
    const uint8_t* upper8x8;
};
extern const CodePageFont kCodePageFonts[];
extern const int kCodePageFontCount;

// A face that replaces all 256 glyphs, in its own character order (SAUCE names it: "Amiga
// Topaz 1+"...).
struct WholeFont {
    const char* name;
    const uint8_t* glyphs8x16;  // 256 glyphs of 16 rows
};
// The Amiga faces: Latin-1 order, 8-pixel cells.
extern const WholeFont kAmigaFonts[];
extern const int kAmigaFontCount;

}  // namespace qv
