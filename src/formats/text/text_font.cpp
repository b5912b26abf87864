/*
 * Turns a SAUCE font name into a TextFont and builds that font's 256-glyph table. textFontNamed
 * upper-cases the name and notes any UTF-8 mark. It tries the Amiga faces first, then parses "IBM
 * <face> [page]" into a cell height, a cell width and a code-page glyph set. fontGlyphs copies the
 * ROM face of the requested height and lays the page's upper half over it, or fits a whole Amiga
 * face's 16 rows to that height.
 */
#include "formats/text/text_font.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace qv {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Aliases send code pages without glyphs of their own to a page that has them before the table
// lookup; an empty or unlisted name gives null, which fontGlyphs leaves as plain 437.
const CodePageFont* pageNamed(std::string cp) {
    if (cp == "667" || cp == "790" || cp == "991") cp = "MAZ";
    if (cp == "867" || cp == "895") cp = "KAM";
    if (cp == "872") cp = "855";
    for (int i = 0; i < kCodePageFontCount; ++i)
        if (cp == kCodePageFonts[i].name) return &kCodePageFonts[i];
    return nullptr;  // 437, or one without glyphs of its own
}

// Table names are upper-cased before comparing, so the caller must pass an upper-cased name;
// together these make the match ignore letter case.
const WholeFont* amigaFaceNamed(const std::string& upperName) {
    for (int i = 0; i < kAmigaFontCount; ++i)
        if (upperName == upper(kAmigaFonts[i].name)) return &kAmigaFonts[i];
    return nullptr;
}

// A 16-row face at another height: each row takes the source row at the same place, so the
// doubled rows of the 8x8 designs come out single at 8.
void scaleRows(const uint8_t* glyphs16, int height, uint8_t* out) {
    // Row y reads source row y*16/height: at 8 rows, row 3 reads row 6; at 14 rows, row 13 reads
    // row 14 (208/14 truncates to 14).
    for (int g = 0; g < 256; ++g)
        for (int y = 0; y < height; ++y) out[g * height + y] = glyphs16[g * 16 + y * 16 / height];
}

// Any height other than 14 or 8 gets the 16-row ROM face.
const uint8_t* romFont(int height) {
    return height == 14 ? kFont8x14 : height == 8 ? kFont8x8 : kFont8x16;
}

}  // namespace

TextFont textFontNamed(const std::string& rawName) {
    TextFont font;
    std::string name = upper(rawName);
    // Checked on the whole name before any trimming or matching.
    if (name.find("UTF-8") != std::string::npos || name.find("UTF8") != std::string::npos)
        font.utf8 = true;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Only trailing blanks are trimmed before this lookup, so "Amiga Topaz 1+" can match its own
    // entry rather than the plain face.
    if (const WholeFont* face = amigaFaceNamed(name)) {
        font.face = face;
        font.eightPixelCells = true;
        return font;
    }
    while (!name.empty() && (name.back() == '+' || name.back() == ' ')) name.pop_back();
    // A name not starting with "IBM " keeps the default VGA 437 font.
    if (name.rfind("IBM ", 0) != 0) return font;
    std::string face = name.substr(4), page;
    // "VGA50 866" splits into face "VGA50" and page "866"; with no space the page stays empty,
    // which pageNamed turns into 437.
    if (const size_t space = face.find(' '); space != std::string::npos) {
        page = face.substr(space + 1);
        face.resize(space);
    }
    if (face == "VGA50") {
        font.height = 8;
    } else if (face == "EGA") {
        font.height = 14;
        font.eightPixelCells = true;
    } else if (face == "EGA43") {
        font.height = 8;
        font.eightPixelCells = true;
    } else if (face != "VGA" && face != "VGA25G") {
        return TextFont{};
    }
    font.page = pageNamed(page);
    return font;
}

// out must hold 256*height bytes.
void fontGlyphs(const TextFont& font, int height, uint8_t* out) {
    if (font.face != nullptr) {
        // A whole face replaces all 256 glyphs, so no code-page half is laid over it.
        scaleRows(font.face->glyphs8x16, height, out);
        return;
    }
    std::memcpy(out, romFont(height), static_cast<size_t>(256 * height));
    if (font.page == nullptr) return;
    const uint8_t* upperHalf = height == 14  ? font.page->upper8x14
                               : height == 8 ? font.page->upper8x8
                                             : font.page->upper8x16;
    // Glyphs 80h-FFh start at byte 128*height of the table.
    std::memcpy(out + 128 * height, upperHalf, static_cast<size_t>(128 * height));
}

}  // namespace qv
