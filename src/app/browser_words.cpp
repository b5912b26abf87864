/*
 * Turns a setting's value into a fixed-width word by looking it up in one of ten static tables,
 * which are built once on first use. The text-size table is generated from the text modes rather
 * than written out. An index outside a table gives blanks of that table's width, so the screen
 * columns keep their positions.
 */
#include "app/browser_words.h"

#include <array>
#include <vector>

#include "screen/text_modes.h"

namespace qv {

namespace {

struct Table {
    int width;
    std::vector<std::string> words;
};

// "80x25 " ... "132x60": the text sizes as the f3 key steps through them.
std::vector<std::string> textSizeWords() {
    std::vector<std::string> words;
    for (int i = 0; i <= kLargestTextSize; ++i) {
        const ScreenSize size = textSizeOf(i);
        std::string word = std::to_string(size.columns) + "x" + std::to_string(size.rows);
        // Pads or cuts each word to six characters, for example "80x25" to "80x25 ", so every
        // entry has the table's width.
        word.resize(6, ' ');
        words.push_back(word);
    }
    return words;
}

const Table& tableOf(WordTable table) {
    // The entries follow the order of the WordTable enum.
    static const std::array<Table, 10> kTables = {{
        {4, {"None", "Name", "Ext "}},
        {9, {"None     ", "Name     ", "Extension"}},
        {5, {"Ansi ", "Gray ", "Ascii"}},
        {9, {"Textmode ", "320x200  ", "640x480  "}},
        {6, textSizeWords()},
        {6, {"1x2   ", "1x4   ", "2x2   ", "2x4   ", "2x8   ", "4x4   ", "4x8   ", "6x8   "}},
        {5,
         {"Off  ", "300  ", "1200 ", "2400 ", "4800 ", "9600 ", "14400", "28800", "38400",
          "57600"}},
        {4, {"View", "Anim"}},
        {6, {"Normal", "Smooth"}},
        {3, {"Off", "On "}},
    }};
    // The enum's value is used as the position, so a new WordTable needs its entry at the same
    // place here.
    return kTables[static_cast<size_t>(table)];
}

}  // namespace

std::string settingWord(WordTable table, int index) {
    const Table& t = tableOf(table);
    if (index < 0 || index >= static_cast<int>(t.words.size())) {
        return std::string(static_cast<size_t>(t.width), ' ');
    }
    return t.words[static_cast<size_t>(index)];
}

int wordWidth(WordTable table) {
    return tableOf(table).width;
}

int fontSizeLimit(int resolution, bool vesaPresent) {
    if (resolution == 0) return vesaPresent ? 8 : 4;
    if (resolution == 1) return 5;
    return 8;
}

}  // namespace qv
