#include "export/export_cells.h"

#include "platform/screen_capture.h"

namespace qv {

namespace {
constexpr int kBandRows = 64;
// Drawn with these as its colours, a grid comes out as the palette indices of its pixels.
constexpr uint32_t kColorIndices[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
}  // namespace

bool writeCellGridPng(const CellGrid& grid, const CellBand& band, const std::string& outPath) {
    const int cellWidth = grid.nineDotCells ? 9 : 8;
    PngWriter writer;
    // Cells show only the 16 text colours: a 4-bit palette picture is far quicker to compress
    // than RGB rows, and the same pixels.
    if (!writer.open(outPath, grid.columns * cellWidth, grid.rows * grid.charHeight, grid.colors,
                     16))
        return false;
    RgbImage pixels;
    for (int row = 0; row < grid.rows; row += kBandRows) {
        CellGrid part = grid;
        part.colors = kColorIndices;
        part.rows = grid.rows - row < kBandRows ? grid.rows - row : kBandRows;
        part.cells = band(row, part.rows);
        renderCellGrid(part, &pixels);
        if (!writer.writeIndexRows(pixels.pixels.data(), pixels.height)) return false;
    }
    return writer.close();
}

bool writeCellGridPng(const CellGrid& grid, const std::string& outPath) {
    const uint8_t* cells = grid.cells;
    const size_t rowBytes = static_cast<size_t>(grid.columns) * 2;
    return writeCellGridPng(
        grid, [cells, rowBytes](int firstRow, int) { return cells + firstRow * rowBytes; },
        outPath);
}

}  // namespace qv
