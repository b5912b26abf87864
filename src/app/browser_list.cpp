#include "app/browser_list.h"

#include "screen/toolkit.h"

namespace qv {

namespace {

constexpr uint8_t kListAttr = 0x04;
constexpr uint8_t kCursorAttr = 0x0A;  // shown as bright red through colour register 58
constexpr uint8_t kTagAttr = 0x08;
constexpr uint8_t kTagMark = 0xFB;
constexpr size_t kNameCells = 12;
// Marks a name longer than its column, in the cell after the column (inside the cursor bar):
// the column shows the first 12 characters and the status line the whole name.
constexpr char kCutMark = static_cast<char>(0xAF);  // a right-pointing double angle
constexpr int kCutMarkColumn = 16;
// The window's bottom frame, row 28, where the status line of a cut name is written.
constexpr int kFrameRow = kListFirstRow + kListRows;
constexpr uint8_t kFrameAttr = 0x03;
constexpr uint8_t kStatusAttr = 0x0B;  // as the column captions of the top frame
constexpr int kStatusColumn = 3;
constexpr size_t kStatusCells = 75;  // columns 3 to 77, a frame cell kept at each end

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
    putChars(p, 4, row, field(entry.displayName, kNameCells));
    const char cut = entry.displayName.size() > kNameCells ? kCutMark : ' ';
    putChars(p, kCutMarkColumn, row, 1, &cut);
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
    writeNameStatus(p);
}

void writeNameStatus(Program& p) {
    // The frame as the background draws it: corners, the column joins and the line.
    std::string frame(80, '\xC4');
    frame[0] = '\xC0';
    frame[16] = frame[55] = '\xC1';
    frame[79] = '\xD9';
    putText(p, 1, kFrameRow, kFrameAttr, frame);
    const int selected = p.files.selectedIndex;
    if (selected < 1 || selected > p.files.fileCount()) return;
    const std::string& name = p.files.entry(selected).displayName;
    if (name.size() <= kNameCells) return;
    // " name ", cut with the mark when even the frame is too short for it.
    std::string status = " " + name + " ";
    if (status.size() > kStatusCells) {
        status.resize(kStatusCells - 2);
        status += kCutMark;
        status += ' ';
    }
    putText(p, kStatusColumn, kFrameRow, kStatusAttr, status);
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
