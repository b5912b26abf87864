// The fixed-width words that show the settings on the browser's settings line and on the
// options screen. Every word of a table has the table's width; an index outside a table
// (a value the record does not use) shows as blanks of that width.
#pragma once

#include <string>

namespace qv {

enum class WordTable {
    SortShort,   // browser: "None", "Name", "Ext "
    SortLong,    // options: "None     ", "Name     ", "Extension"
    ColorType,   // "Ansi ", "Gray ", "Ascii"
    Resolution,  // "Textmode ", "320x200  ", "640x480  "
    TextSize,    // "80x25 " ... "132x60"
    CellSize,    // "1x2   " ... "6x8   "
    Baud,        // "Off  " ... "57600"
    Animation,   // "View", "Anim"
    Scrolling,   // "Normal", "Smooth"
    OnOff,       // "Off", "On "
};

std::string settingWord(WordTable table, int index);
int wordWidth(WordTable table);

// The number of f3 sizes for a resolution: text sizes (8 with VESA, else the four
// 80-column ones), 5 cell sizes at 320x200, 8 at 640x480.
int fontSizeLimit(int resolution, bool vesaPresent);

}  // namespace qv
