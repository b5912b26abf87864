#include "export/export_cells.h"

#include "platform/screen_capture.h"

namespace qv {

namespace {
constexpr int kBandRows = 64;
// Drawn with these as its colours, a grid comes out as the palette indices of its pixels.
constexpr uint32_t kColorIndices[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
}  // namespace

bool writeCellGridPng(const CellGrid& grid, const std::string& outPath) {
    const int cellWidth = grid.nineDotCells ? 9 : 8;
    PngWriter writer;
    // Cells show only the 16 text colours: a 4-bit palette picture is far quicker to compress
    // than RGB rows, and the same pixels.
    if (!writer.open(outPath, grid.columns * cellWidth, grid.rows * grid.charHeight, grid.colors,
                     16))
        return false;
    RgbImage band;
    for (int row = 0; row < grid.rows; row += kBandRows) {
        CellGrid part = grid;
        part.colors = kColorIndices;
        part.cells = grid.cells + static_cast<size_t>(row) * grid.columns * 2;
        part.rows = grid.rows - row < kBandRows ? grid.rows - row : kBandRows;
        renderCellGrid(part, &band);
        if (!writer.writeIndexRows(band.pixels.data(), band.height)) return false;
    }
    return writer.close();
}

}  // namespace qv
