// Text cells to PNG: the grid is drawn by the renderer a band of rows at a time and written
// as it goes, so the tallest scroll-back buffer never needs its whole picture in memory.
#pragma once

#include <functional>
#include <string>

#include "platform/renderer.h"

namespace qv {

// grid.rows and grid.cells describe the whole picture; false when the file cannot be
// written.
bool writeCellGridPng(const CellGrid& grid, const std::string& outPath);

// The same for a grid whose cells come a band at a time: band(firstRow, rows) gives the
// cells of those rows, valid until the next call (grid.cells is not used).
using CellBand = std::function<const uint8_t*(int firstRow, int rows)>;
bool writeCellGridPng(const CellGrid& grid, const CellBand& band, const std::string& outPath);

}  // namespace qv
