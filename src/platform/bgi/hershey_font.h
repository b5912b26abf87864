// Stroked glyphs read from a Hershey font file (.jhf): one glyph per printable ASCII
// character from the space on, each a list of strokes in font units (y grows downward,
// 0 at the glyph's centre line) with its left and right margins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

class HersheyFont {
  public:
    struct Point {
        int x = 0;
        int y = 0;
    };
    struct Glyph {
        int left = 0;  // margins: the glyph occupies left..right
        int right = 0;
        std::vector<std::vector<Point>> strokes;
    };

    // Reads the file; false when it cannot be read or holds no glyph.
    bool load(const std::string& path);
    // Parses the text of a font file.
    bool parse(const std::string& text);
    // The glyph of a character; characters without one give the space's glyph.
    const Glyph& glyph(uint8_t c) const;
    int advance(uint8_t c) const;
    // The top of capitals and the baseline, in font units.
    static constexpr int kCapTop = -12;
    static constexpr int kBaseline = 9;

  private:
    std::vector<Glyph> glyphs_;  // glyphs_[0] is the space
};

}  // namespace qv
