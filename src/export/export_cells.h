// Text cells to PNG: the grid is drawn by the renderer a band of rows at a time and written
// as it goes, so the tallest scroll-back buffer never needs its whole picture in memory.
#pragma once

#include <functional>
#include <string>

#include "machine/renderer.h"

namespace qv {

// The same for a grid whose cells come a band at a time: band(firstRow, rows) gives the
// cells of those rows, valid until the next call (grid.cells is not used).
using CellBand = std::function<const uint8_t*(int firstRow, int rows)>;
// The cells' own colours of a band (two words a cell, as CellGrid::cellColors).
using CellColorBand = std::function<const uint32_t*(int firstRow, int rows)>;

// Glyphs in place of the font's for the cells of a band (one pointer a cell, as
// CellGrid::extraGlyphs), or null where the band has none.
using CellGlyphBand = std::function<const ExtraGlyph* const*(int firstRow, int rows)>;

struct CellPngOptions {
    CellColorBand colors;     // for text with colours of its own; empty for none
    CellGlyphBand glyphs;     // for characters the font lacks; empty for none
    double rowStretch = 1.0;  // rows of pixels stretched (nearest row) by this factor
};
bool writeCellGridPng(const CellGrid& grid, const CellBand& band, const std::string& outPath,
                      const CellPngOptions& options = {});

// grid.rows and grid.cells describe the whole picture; false when the file cannot be
// written.
bool writeCellGridPng(const CellGrid& grid, const std::string& outPath,
                      const CellPngOptions& options = {});

// The stretch that shows a screen of width x height pixels as a CRT did, on a 4:3 tube.
double legacyRowStretch(int screenWidth, int screenHeight);

}  // namespace qv
