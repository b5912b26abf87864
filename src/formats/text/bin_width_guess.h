// The width of a BIN dump that no SAUCE record gives, guessed from its cells: at the width
// it was drawn at, a cell is most often like the one below it, while at a wrong width the
// cell "below" lies elsewhere in the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

// The width a dump is read at when nothing about it says another.
constexpr uint16_t kDefaultBinWidth = 160;

// The best of the widths 40 to 320 that make the size a whole number of rows (two or more)
// by how alike vertically adjacent cells are; kDefaultBinWidth when none stands out from
// the others or none fits.
uint16_t guessBinWidth(const uint8_t* art, size_t size);

// A width the guess weighs and its score: the share of compared cells (0 to 1) that look
// like the cell below them.
struct BinWidthScore {
    uint16_t width;
    double score;
};
// Every width the guess weighs, in the order it tries them.
std::vector<BinWidthScore> binWidthScores(const uint8_t* art, size_t size);

}  // namespace qv
