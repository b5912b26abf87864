/*
 * Shrinks images for thumbnails by averaging areas. AreaScaler takes source rows in any order and
 * spreads each pixel over the one to four target pixels it overlaps; finish rounds the sums into
 * an image. The cell-grid writer renders one text row at a time, in pieces of 80 columns, and adds
 * each pixel row once for every output row it stretches to.
 */
#include "export/thumbnail.h"

#include <algorithm>
#include <cmath>

#include "screen/screen_capture.h"

namespace qv {

namespace {

// Rounds a scaled side and keeps it between 1 and size, so no side becomes zero.
int scaledSide(int side, double factor, int size) {
    return std::clamp(static_cast<int>(std::lround(side * factor)), 1, size);
}

}  // namespace

AreaScaler::AreaScaler(int width, int height, int size)
    : sourceWidth_(std::max(width, 1)), sourceHeight_(std::max(height, 1)) {
    const int longer = std::max(sourceWidth_, sourceHeight_);
    // The scaler never enlarges; otherwise the longer side becomes size. For example, 1000 by 300
    // at size 100 gives factor 0.1, so the result is 100 by 30.
    const double factor = longer <= size ? 1.0 : static_cast<double>(size) / longer;
    width_ = factor == 1.0 ? sourceWidth_ : scaledSide(sourceWidth_, factor, size);
    height_ = factor == 1.0 ? sourceHeight_ : scaledSide(sourceHeight_, factor, size);
    sums_.assign(static_cast<size_t>(width_) * height_ * 3, 0.0f);
}

// Target pixel t spans source pixels [t * step, (t + 1) * step), step = from / to >= 1, so a
// source pixel [s, s + 1) lies in one target pixel or across the border of two.
AreaScaler::Share AreaScaler::shareOf(int source, int from, int to) {
    const double step = static_cast<double>(from) / to;
    // The min stops rounding at the last source pixel from naming a target past the end.
    const int first = std::min(static_cast<int>(source / step), to - 1);
    const double border = (first + 1) * step;
    Share share{first, 1.0f / static_cast<float>(step), 0.0f};
    // Each weight is the overlap divided by step, so the weights of one target pixel add up to 1.
    // Going from 5 to 2 gives step 2.5: sources 0 and 1 give target 0 weight 0.4 each, and source
    // 2 crosses the border at 2.5, giving 0.2 to each target.
    if (border < source + 1 && first + 1 < to) {
        share.firstWeight = static_cast<float>((border - source) / step);
        share.secondWeight = static_cast<float>((source + 1 - border) / step);
    }
    return share;
}

void AreaScaler::add(int y, int x, const uint32_t* pixels, int count) {
    if (y < 0 || y >= sourceHeight_) return;
    const Share row = shareOf(y, sourceHeight_, height_);
    for (int i = 0; i < count; ++i) {
        if (x + i < 0 || x + i >= sourceWidth_) continue;
        const Share column = shareOf(x + i, sourceWidth_, width_);
        const uint32_t pixel = pixels[i];
        const float rgb[3] = {static_cast<float>((pixel >> 16) & 0xFF),
                              static_cast<float>((pixel >> 8) & 0xFF),
                              static_cast<float>(pixel & 0xFF)};
        auto put = [&](int tx, int ty, float weight) {
            // A zero weight is skipped, so a first + 1 that lies past the last target is never
            // written.
            if (weight <= 0) return;
            float* sum = &sums_[(static_cast<size_t>(ty) * width_ + tx) * 3];
            for (int c = 0; c < 3; ++c) sum[c] += weight * rgb[c];
        };
        put(column.first, row.first, column.firstWeight * row.firstWeight);
        put(column.first + 1, row.first, column.secondWeight * row.firstWeight);
        put(column.first, row.first + 1, column.firstWeight * row.secondWeight);
        put(column.first + 1, row.first + 1, column.secondWeight * row.secondWeight);
    }
}

void AreaScaler::finish(RgbImage* out) const {
    out->width = width_;
    out->height = height_;
    out->pixels.resize(static_cast<size_t>(width_) * height_);
    auto channel = [](float v) {
        return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    // Target pixels that no source pixel reached stay black.
    for (size_t i = 0; i < out->pixels.size(); ++i)
        out->pixels[i] = channel(sums_[i * 3]) << 16 | channel(sums_[i * 3 + 1]) << 8 |
                         channel(sums_[i * 3 + 2]);
}

void scaleToFit(const RgbImage& in, int size, RgbImage* out) {
    AreaScaler scaler(in.width, in.height, size);
    for (int y = 0; y < in.height; ++y)
        scaler.add(y, 0, &in.pixels[static_cast<size_t>(y) * in.width], in.width);
    scaler.finish(out);
}

bool writeThumbnailPng(const RgbImage& image, int size, const std::string& outPath) {
    RgbImage small;
    scaleToFit(image, size, &small);
    return writePng(small, outPath);
}

bool writeThumbnailPng(const CellGrid& grid, int size, const std::string& outPath,
                       double rowStretch) {
    constexpr int kChunkColumns = 80;
    const int cellWidth = grid.nineDotCells ? 9 : 8;
    const int64_t sourceRows = int64_t{grid.rows} * grid.charHeight;
    // Stretching only lengthens: a rowStretch below 1 leaves outRows equal to sourceRows.
    const int64_t outRows =
        std::max<int64_t>(sourceRows, std::llround(static_cast<double>(sourceRows) * rowStretch));
    // Output row o shows source row o * sourceRows / outRows: the first output row of source
    // row y is the least o with o * sourceRows >= y * outRows.
    const auto firstOutRow = [&](int64_t y) { return (y * outRows + sourceRows - 1) / sourceRows; };
    AreaScaler scaler(grid.columns * cellWidth, static_cast<int>(outRows), size);
    std::vector<uint8_t> cells;
    RgbImage piece;
    for (int row = 0; row < grid.rows; ++row) {
        // Each piece has at most 80 columns, which bounds the size of piece whatever the grid's
        // width.
        for (int column = 0; column < grid.columns; column += kChunkColumns) {
            CellGrid part = grid;
            part.columns = std::min(kChunkColumns, grid.columns - column);
            part.rows = 1;
            // cells and cellColors use two bytes per cell and extraGlyphs one, so each pointer
            // moves to the piece's first cell.
            const uint8_t* from =
                grid.cells + (static_cast<size_t>(row) * grid.columns + column) * 2;
            cells.assign(from, from + part.columns * 2);
            part.cells = cells.data();
            if (grid.cellColors != nullptr)
                part.cellColors =
                    grid.cellColors + (static_cast<size_t>(row) * grid.columns + column) * 2;
            if (grid.extraGlyphs != nullptr)
                part.extraGlyphs =
                    grid.extraGlyphs + static_cast<size_t>(row) * grid.columns + column;
            renderCellGrid(part, &piece);
            for (int y = 0; y < piece.height; ++y) {
                const int64_t source = int64_t{row} * grid.charHeight + y;
                // With 400 source rows stretched to 480, source row 0 feeds output rows 0 and 1,
                // and source row 1 feeds only row 2.
                for (int64_t out = firstOutRow(source); out < firstOutRow(source + 1); ++out)
                    scaler.add(static_cast<int>(out), column * cellWidth,
                               &piece.pixels[static_cast<size_t>(y) * piece.width], piece.width);
            }
        }
    }
    RgbImage small;
    scaler.finish(&small);
    return writePng(small, outPath);
}

}  // namespace qv
