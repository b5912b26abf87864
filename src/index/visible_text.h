// The words a screen of text cells shows, for the search index: the characters read row by
// row and mapped to Unicode, with the block, shade and box characters that draw the picture
// taken as gaps, so that a heading spelled a letter at a time between colour codes reads as
// its words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

class VisibleText {
  public:
    // The most text kept of one file; a screen of text past it adds nothing to the search.
    static constexpr size_t kMaxBytes = size_t{1} << 20;

    // One row of cells, a character and an attribute byte each.
    void addRow(const uint8_t* cells, int columns);
    // Text from elsewhere (what a drawing writes), a line of its own.
    void addLine(const std::string& utf8);
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// True for the characters that draw rather than spell: shades, lines, corners and blocks.
bool isDrawingCharacter(uint8_t c);

}  // namespace qv
