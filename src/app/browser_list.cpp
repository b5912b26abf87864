#include "app/browser_list.h"

#include "screen/toolkit.h"

namespace qv {

namespace {

constexpr uint8_t kListAttr = 0x04;
constexpr uint8_t kCursorAttr = 0x0A;  // shown as bright red through colour register 58
constexpr uint8_t kTagAttr = 0x08;
constexpr uint8_t kTagMark = 0xFB;

// A field of fixed width: cut to the width, padded with NULs (shown as blanks) like the
// zero-filled fields of a fresh entry.
std::string field(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, '\0');
    return out;
}

void setBar(Program& p, int windowRow, uint8_t attr) {
    const int row = kListFirstRow - 1 + windowRow;
    setAttrRect(p, 4, row, 13, 1, attr);
    setAttrRect(p, 18, row, 38, 1, attr);
    setAttrRect(p, 57, row, 21, 1, attr);
}

}  // namespace

int windowFirstEntry(const Program& p) {
    return p.files.selectedIndex - p.files.cursorRow + 1;
}

void drawEntryRow(Program& p, int windowRow, const FileEntry& entry) {
    const int row = kListFirstRow - 1 + windowRow;
    const char mark = entry.isTagged ? static_cast<char>(kTagMark) : ' ';
    putText(p, 3, row, kTagAttr, 1, &mark);
    putChars(p, 4, row, field(entry.displayName, 12));
    putChars(p, 19, row, field(entry.title, 35));
    putChars(p, 58, row, field(entry.author, 20));
}

void drawListWindow(Program& p) {
    const int first = windowFirstEntry(p);
    for (int windowRow = 1; windowRow <= kListRows; ++windowRow) {
        const int number = first + windowRow - 1;
        if (number < 1) continue;
        if (number > p.files.fileCount()) break;
        drawEntryRow(p, windowRow, p.files.entry(number));
    }
}

void blankListArea(Program& p) {
    fillRect(p, 2, kListFirstRow, 15, kListRows, kListAttr, ' ');
    fillRect(p, 18, kListFirstRow, 38, kListRows, kListAttr, ' ');
    fillRect(p, 57, kListFirstRow, 23, kListRows, kListAttr, ' ');
}

void highlightRow(Program& p, int windowRow) {
    setBar(p, windowRow, kCursorAttr);
}
void unhighlightRow(Program& p, int windowRow) {
    setBar(p, windowRow, kListAttr);
}

void showListNote(Program& p, const char* note) {
    putText(p, 34, 22, kTagAttr, note);
}
void clearListNote(Program& p) {
    fillRect(p, 34, 22, 9, 1, kListAttr, ' ');
}

}  // namespace qv
