#include "export/export_cells.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "export/cell_indices.h"
#include "screen/screen_capture.h"

namespace qv {

namespace {
// Text rows drawn at a time: 64, fewer for a grid so wide that 64 rows would pass
// kBandPixels (a band is drawn whole before it is written, four bytes a pixel as RGB).
constexpr int kBandRows = 64;
constexpr int64_t kBandPixels = int64_t{8} << 20;

int bandRowsOf(const CellGrid& grid) {
    const int64_t rowPixels =
        int64_t{grid.columns} * (grid.nineDotCells ? 9 : 8) * std::max(grid.charHeight, 1);
    return static_cast<int>(
        std::clamp<int64_t>(kBandPixels / std::max<int64_t>(rowPixels, 1), 1, kBandRows));
}

// Pixel rows of the picture and the drawn row each comes from (nearest, top down).
struct RowStretch {
    int64_t sourceRows = 0;
    int64_t outRows = 0;
    int64_t sourceOf(int64_t outRow) const { return outRow * sourceRows / outRows; }
};

}  // namespace

double legacyRowStretch(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 1.0;
    const double stretch = screenWidth * 0.75 / screenHeight;
    return stretch > 1.0 ? stretch : 1.0;
}

namespace {

// Text colours only: each band is drawn straight as packed 4-bit palette indices.
bool writeIndexBands(const CellGrid& grid, const CellBand& band, const CellGlyphBand& glyphs,
                     const RowStretch& stretch, PngWriter& writer) {
    const CellIndexPainter painter(grid);
    const size_t rowBytes = painter.rowBytes(grid.columns);
    if (rowBytes != writer.rowBytes()) return false;
    std::vector<uint8_t> rows;
    int64_t outRow = 0;
    const int bandRows = bandRowsOf(grid);
    for (int row = 0; row < grid.rows; row += bandRows) {
        const int count = std::min(grid.rows - row, bandRows);
        const int pixelRows = count * grid.charHeight;
        rows.resize(static_cast<size_t>(pixelRows) * rowBytes);
        const uint8_t* cells = band(row, count);
        painter.paint(cells, grid.columns, count, rows.data(),
                      glyphs ? glyphs(row, count) : nullptr);
        if (stretch.outRows == stretch.sourceRows) {
            if (!writer.writePackedRows(rows.data(), pixelRows)) return false;
            continue;
        }
        const int64_t first = int64_t{row} * grid.charHeight;
        for (; outRow < stretch.outRows && stretch.sourceOf(outRow) < first + pixelRows; ++outRow)
            if (!writer.writePackedRows(
                    rows.data() + static_cast<size_t>(stretch.sourceOf(outRow) - first) * rowBytes,
                    1))
                return false;
    }
    return true;
}

// Colours of the cells' own: each band is drawn as RGB.
bool writeRgbBands(const CellGrid& grid, const CellBand& band, const CellPngOptions& options,
                   const RowStretch& stretch, PngWriter& writer) {
    RgbImage pixels;
    int64_t outRow = 0;
    const int width = grid.columns * (grid.nineDotCells ? 9 : 8);
    const int bandRows = bandRowsOf(grid);
    for (int row = 0; row < grid.rows; row += bandRows) {
        CellGrid part = grid;
        part.rows = std::min(grid.rows - row, bandRows);
        part.cells = band(row, part.rows);
        part.cellColors = options.colors(row, part.rows);
        part.extraGlyphs = options.glyphs ? options.glyphs(row, part.rows) : nullptr;
        renderCellGrid(part, &pixels);
        if (stretch.outRows == stretch.sourceRows) {
            if (!writer.writeRows(pixels.pixels.data(), pixels.height)) return false;
            continue;
        }
        const int64_t first = int64_t{row} * grid.charHeight;
        for (; outRow < stretch.outRows && stretch.sourceOf(outRow) < first + pixels.height;
             ++outRow)
            if (!writer.writeRows(pixels.pixels.data() +
                                      static_cast<size_t>(stretch.sourceOf(outRow) - first) * width,
                                  1))
                return false;
    }
    return true;
}

}  // namespace

bool writeCellGridPng(const CellGrid& grid, const CellBand& band, const std::string& outPath,
                      const CellPngOptions& options) {
    const int cellWidth = grid.nineDotCells ? 9 : 8;
    const int width = grid.columns * cellWidth;
    RowStretch stretch;
    stretch.sourceRows = int64_t{grid.rows} * grid.charHeight;
    stretch.outRows = std::llround(static_cast<double>(stretch.sourceRows) * options.rowStretch);
    if (stretch.outRows < stretch.sourceRows) stretch.outRows = stretch.sourceRows;
    const bool rgb = static_cast<bool>(options.colors);
    PngWriter writer;
    // Cells show only the 16 text colours: a 4-bit palette picture is far quicker to compress
    // than RGB rows, and the same pixels. Colours of the cells' own need RGB rows.
    const bool opened =
        rgb ? writer.open(outPath, width, static_cast<int>(stretch.outRows))
            : writer.open(outPath, width, static_cast<int>(stretch.outRows), grid.colors, 16);
    if (!opened) return false;
    const bool written = rgb ? writeRgbBands(grid, band, options, stretch, writer)
                             : writeIndexBands(grid, band, options.glyphs, stretch, writer);
    return written && writer.close();
}

bool writeCellGridPng(const CellGrid& grid, const std::string& outPath,
                      const CellPngOptions& options) {
    const uint8_t* cells = grid.cells;
    const size_t rowBytes = static_cast<size_t>(grid.columns) * 2;
    return writeCellGridPng(
        grid, [cells, rowBytes](int firstRow, int) { return cells + firstRow * rowBytes; }, outPath,
        options);
}

}  // namespace qv
