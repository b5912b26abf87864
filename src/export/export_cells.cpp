#include "export/export_cells.h"

#include "platform/screen_capture.h"

namespace qv {

namespace {
constexpr int kBandRows = 64;
}  // namespace

bool writeCellGridPng(const CellGrid& grid, const std::string& outPath) {
    const int cellWidth = grid.nineDotCells ? 9 : 8;
    PngWriter writer;
    if (!writer.open(outPath, grid.columns * cellWidth, grid.rows * grid.charHeight)) return false;
    RgbImage band;
    for (int row = 0; row < grid.rows; row += kBandRows) {
        CellGrid part = grid;
        part.cells = grid.cells + static_cast<size_t>(row) * grid.columns * 2;
        part.rows = grid.rows - row < kBandRows ? grid.rows - row : kBandRows;
        renderCellGrid(part, &band);
        if (!writer.writeRows(band.pixels.data(), band.height)) return false;
    }
    return writer.close();
}

}  // namespace qv
