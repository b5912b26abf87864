/*
 * Turns rows of screen cells into UTF-8 lines, with blanks and drawing characters read as word
 * gaps, and joins the lines with newlines up to kMaxBytes.
 */
#include "index/visible_text.h"

#include "machine/cp437.h"

namespace qv {

bool isDrawingCharacter(uint8_t c) {
    return (c >= 0xB0 && c <= 0xDF) || c == 0xFE;
}

void VisibleText::addRow(const uint8_t* cells, int columns) {
    std::string row;
    bool gap = false;
    for (int x = 0; x < columns; ++x) {
        const uint8_t c = cells[size_t(x) * 2];
        // A gap is only marked after text, so leading blanks add nothing, a run of them becomes
        // one space, and trailing ones are dropped.
        if (c == 0 || c == ' ' || c == 0xFF || isDrawingCharacter(c)) {
            gap = !row.empty();
            continue;
        }
        if (gap) row += ' ';
        gap = false;
        appendUtf8(&row, cp437ToUnicode(c));
    }
    addLine(row);
}

void VisibleText::addLine(const std::string& utf8) {
    // A line that would pass the limit is dropped whole; the +1 counts its newline.
    if (utf8.empty() || text_.size() + utf8.size() + 1 > kMaxBytes) return;
    if (!text_.empty()) text_ += '\n';
    text_ += utf8;
}

}  // namespace qv
