// Characters of UTF-8 text that code page 437 lacks, shown on the text screen through the
// VGA's second bank of 256 glyphs. With both banks selected, attribute bit 3 picks a cell's
// bank and (with every colour plane enabled) still brightens its foreground, so dim and
// bright cells draw from different banks. Each bank holds the screen's font with the codes
// that no cell of that bank shows replaced by the Unifont glyphs its cells need; such a
// cell is then given the code that took its character.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <vector>

#include "machine/video.h"

namespace qv {

// Said once when a text has more such characters than the banks hold.
inline constexpr const char* kBeyondOverflowNotice =
    "Some characters beyond code page 437 do not fit the font; they show as ?";

// What a text needs, gathered cell by cell before any of it is shown.
class BeyondNeeds {
  public:
    // A cell that shows `code` with attribute `attr`.
    void shows(uint8_t code, uint8_t attr) { used_[(attr >> 3) & 1].set(code); }
    // A cell with attribute `attr` that holds `c`, a character code page 437 lacks.
    void needs(char32_t c, uint8_t attr) { ++count_[(attr >> 3) & 1][c]; }
    bool empty() const { return count_[0].empty() && count_[1].empty(); }

  private:
    friend class BeyondBanks;
    std::array<std::bitset<256>, 2> used_;
    std::array<std::map<char32_t, uint32_t>, 2> count_;  // cells a character takes, by bank
};

class BeyondBanks {
  public:
    BeyondBanks() = default;
    // Gives each needed character that Unifont draws a free code of its bank, the most used
    // characters first, until the bank has no free code left. Lines and blocks take the
    // codes C0h-DFh, whose ninth pixel the VGA repeats, where they can; other glyphs never
    // take those unless their eighth column is empty.
    explicit BeyondBanks(const BeyondNeeds& needs);

    bool empty() const { return codes_[0].empty() && codes_[1].empty(); }
    // Some character with a glyph found no free code, and its cells keep the '?'.
    bool overflowed() const { return overflowed_; }
    // The code a cell with attribute `attr` holding `c` is given, or '?' when it has none.
    uint8_t codeOf(char32_t c, uint8_t attr) const;

    // Loads both banks with the screen's current font, the replaced codes drawn from Unifont
    // at the screen's cell height, selects them as a 512-character font and keeps bit 3
    // brightening. Changes nothing when nothing was placed or the screen is not text.
    void load(Video& video) const;

  private:
    std::array<std::map<char32_t, uint8_t>, 2> codes_;
    bool overflowed_ = false;
};

}  // namespace qv
