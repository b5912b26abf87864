#include "export/export_cells.h"

#include <cmath>

#include "platform/screen_capture.h"

namespace qv {

namespace {
constexpr int kBandRows = 64;
// Drawn with these as its colours, a grid comes out as the palette indices of its pixels.
constexpr uint32_t kColorIndices[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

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
    RgbImage pixels;
    int64_t outRow = 0;
    for (int row = 0; row < grid.rows; row += kBandRows) {
        CellGrid part = grid;
        if (!rgb) part.colors = kColorIndices;
        part.rows = grid.rows - row < kBandRows ? grid.rows - row : kBandRows;
        part.cells = band(row, part.rows);
        if (rgb) part.cellColors = options.colors(row, part.rows);
        renderCellGrid(part, &pixels);
        const int64_t first = int64_t{row} * grid.charHeight;
        const int64_t end = first + pixels.height;
        if (stretch.outRows == stretch.sourceRows) {
            const bool ok = rgb ? writer.writeRows(pixels.pixels.data(), pixels.height)
                                : writer.writeIndexRows(pixels.pixels.data(), pixels.height);
            if (!ok) return false;
            continue;
        }
        for (; outRow < stretch.outRows && stretch.sourceOf(outRow) < end; ++outRow) {
            const uint32_t* line = pixels.pixels.data() +
                                   static_cast<size_t>(stretch.sourceOf(outRow) - first) * width;
            const bool ok = rgb ? writer.writeRows(line, 1) : writer.writeIndexRows(line, 1);
            if (!ok) return false;
        }
    }
    return writer.close();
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
