#include "formats/text/bin_width_guess.h"

#include <algorithm>
#include <vector>

namespace qv {

namespace {

// The widths dumps are usually made at, tried first so that they win a tie; then every
// other width from 40 to 320.
constexpr uint16_t kCommonWidths[] = {160, 80, 132, 100, 120, 40, 200, 240, 320};
constexpr uint16_t kNarrowest = 40, kWidest = 320;

// Cells compared at each width: rows spread over the whole dump, enough of them to judge a
// picture, few enough that a 64 MB dump is guessed at once.
constexpr size_t kComparedCells = 64 * 1024;

// How much better than the typical width the best must be to be taken: on a score of 0 to
// 1, the share of pairs of cells that look alike.
constexpr double kStandOut = 0.02, kStandOutRatio = 1.1;

bool blankGlyph(uint8_t ch) {
    return ch == 0 || ch == ' ' || ch == 0xFF;
}

// A cell that shows nothing: a blank glyph on black.
bool empty(const uint8_t* cell) {
    return blankGlyph(cell[0]) && (cell[1] & 0x70) == 0;
}

// How alike two cells look, 0 to 4: the glyph counts twice, each colour once. Blanks are one
// glyph whose foreground does not show.
int likeness(const uint8_t* a, const uint8_t* b) {
    const bool blankA = blankGlyph(a[0]), blankB = blankGlyph(b[0]);
    const bool sameGlyph = blankA || blankB ? blankA && blankB : a[0] == b[0];
    const bool sameForeground = (blankA && blankB) || (a[1] & 0x0F) == (b[1] & 0x0F);
    const bool sameBackground = (a[1] & 0x70) == (b[1] & 0x70);
    return 2 * sameGlyph + sameForeground + sameBackground;
}

// How alike sampled cells are to the cell below them at this width, 0 to 1, counting only
// pairs where something is drawn: empty space is alike at any width.
double score(const uint8_t* art, size_t rows, uint16_t width) {
    const size_t rowBytes = size_t{width} * 2;
    const size_t pairRows = rows - 1;
    const size_t sampled = std::clamp<size_t>(kComparedCells / width, 1, pairRows);
    size_t same = 0, drawn = 0;
    for (size_t i = 0; i < sampled; ++i) {
        const uint8_t* top = art + (i * pairRows / sampled) * rowBytes;
        for (size_t c = 0; c < rowBytes; c += 2) {
            const uint8_t* cell = top + c;
            const uint8_t* below = cell + rowBytes;
            if (empty(cell) && empty(below)) continue;
            ++drawn;
            same += static_cast<size_t>(likeness(cell, below));
        }
    }
    return drawn == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(drawn * 4);
}

std::vector<uint16_t> candidateOrder() {
    std::vector<uint16_t> widths(std::begin(kCommonWidths), std::end(kCommonWidths));
    for (uint16_t w = kNarrowest; w <= kWidest; ++w)
        if (std::find(widths.begin(), widths.end(), w) == widths.end()) widths.push_back(w);
    return widths;
}

}  // namespace

std::vector<BinWidthScore> binWidthScores(const uint8_t* art, size_t size) {
    static const std::vector<uint16_t> order = candidateOrder();
    std::vector<BinWidthScore> scores;
    for (uint16_t width : order) {
        const size_t rowBytes = size_t{width} * 2;
        if (size % rowBytes == 0 && size / rowBytes >= 2)
            scores.push_back({width, score(art, size / rowBytes, width)});
    }
    return scores;
}

uint16_t guessBinWidth(const uint8_t* art, size_t size) {
    const std::vector<BinWidthScore> scores = binWidthScores(art, size);
    if (scores.empty()) return kDefaultBinWidth;
    // The first of the best wins: the common widths come first.
    const BinWidthScore best = *std::max_element(
        scores.begin(), scores.end(),
        [](const BinWidthScore& a, const BinWidthScore& b) { return a.score < b.score; });
    if (scores.size() == 1) return best.width;
    // The typical other width's score: the median of the rest.
    std::vector<double> others;
    for (const BinWidthScore& s : scores)
        if (s.width != best.width) others.push_back(s.score);
    std::nth_element(others.begin(), others.begin() + others.size() / 2, others.end());
    const double typical = others[others.size() / 2];
    return best.score >= typical + kStandOut && best.score >= typical * kStandOutRatio
               ? best.width
               : kDefaultBinWidth;
}

}  // namespace qv
