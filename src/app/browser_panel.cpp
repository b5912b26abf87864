/*
 * Writes the browser's two information lines in black on cyan. Each setting's value is looked up
 * by its index in a word table and written at its fixed column of row 18. The directory line is
 * blanked, then its path is lower-cased if set, converted to code page 437, shortened from the
 * front when too long and centred.
 */
#include "app/browser_panel.h"

#include "app/browser_words.h"
#include "machine/cp437.h"
#include "screen/toolkit.h"

namespace qv {

namespace {

constexpr uint8_t kPanelAttr = 0x30;  // black on cyan
constexpr int kDirectoryRow = 17;
constexpr int kSettingsRow = 18;
constexpr int kDirectoryFirstCol = 15;
constexpr int kDirectoryCells = 60;  // columns 15-74

void writeWord(Program& p, int col, WordTable table, int index) {
    putText(p, col, kSettingsRow, kPanelAttr, settingWord(table, index));
}

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The absolute path the browser lists, ending in a separator.
std::string listedDirectory(Program& p) {
    std::string dir = p.currentDirectory;
    // An empty currentDirectory is shown as the resolved DOS current directory.
    if (dir.empty()) dir = p.pc.dos().absolutePath(".");
    if (dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

void writeDirectoryLine(Program& p) {
    fillRect(p, kDirectoryFirstCol, kDirectoryRow, kDirectoryCells, 1, kPanelAttr, ' ');
    std::string dir = listedDirectory(p);
    if (p.settings.lowerCaseNames()) dir = lowerCase(dir);
    // Converted before measuring, so the length counts screen cells.
    dir = utf8ToCp437(dir);
    // A path longer than the line shows its end, marked by leading dots.
    if (dir.size() > static_cast<size_t>(kDirectoryCells)) {
        // Example: a 70-cell path becomes "..." and its last 57 cells, 60 in all.
        dir = "..." + dir.substr(dir.size() - (kDirectoryCells - 3));
    }
    const int length = static_cast<int>(dir.size());
    // Centred in 80 columns but never left of column 15. Example: 20 cells start at column 30; 60
    // cells would start at 10, so they start at 15.
    const int col = std::max(kDirectoryFirstCol, (80 - length) / 2);
    putText(p, col, kDirectoryRow, kPanelAttr, dir);
}

void writeFontSize(Program& p, bool afterChange) {
    const int index = p.settings.fontIndex();
    // Resolution 0 shows a text size word; other resolutions show a cell size word, cut to three
    // characters except right after an f3 change.
    if (p.settings.resolution() == 0) {
        writeWord(p, 20, WordTable::TextSize, index);
    } else {
        const std::string word = settingWord(WordTable::CellSize, index);
        putText(p, 20, kSettingsRow, kPanelAttr, afterChange ? word : word.substr(0, 3));
    }
}

void writeColorType(Program& p) {
    writeWord(p, 32, WordTable::ColorType, p.settings.colorType());
}
void writeAnimation(Program& p) {
    writeWord(p, 43, WordTable::Animation, p.settings.animation());
}
void writeBaud(Program& p) {
    writeWord(p, 53, WordTable::Baud, p.settings.baudIndex());
}
void writeScrolling(Program& p) {
    writeWord(p, 63, WordTable::Scrolling, p.settings.smoothScroll());
}
void writeSortMode(Program& p) {
    writeWord(p, 75, WordTable::SortShort, p.settings.sortMode());
}

// The resolution has no own write function and is written only here.
void writeSettingsLine(Program& p) {
    writeWord(p, 6, WordTable::Resolution, p.settings.resolution());
    writeFontSize(p, false);
    writeColorType(p);
    writeAnimation(p);
    writeBaud(p);
    writeScrolling(p);
    writeSortMode(p);
}

}  // namespace qv
