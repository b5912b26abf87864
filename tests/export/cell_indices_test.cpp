// Text cells drawn as packed palette indices are the same pixels the renderer draws: every
// character with every attribute, both cell widths, odd and even widths, and blinking
// characters shown, hidden and brightening instead, and 512-character fonts.
#include "export/cell_indices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machine/renderer.h"

namespace qv {
namespace {

struct PainterCase {
    const char* name;
    bool nine;
    int columns;
    int charHeight;
    bool blinkMode;
    bool blinkHidden;
    bool font512 = false;  // a second bank of glyphs, picked by attribute bit 3
    uint8_t colorPlanes = 0x07;
};

class CellIndices : public ::testing::TestWithParam<PainterCase> {};

TEST_P(CellIndices, EqualTheRenderersPixels) {
    const PainterCase c = GetParam();
    // A font of scattered bits, so that every bit pattern and the line-drawing characters'
    // eighth pixel come up, and cells that take every character with every attribute.
    std::vector<uint8_t> font(512 * 32);
    uint32_t seed = 12345;
    for (uint8_t& b : font) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    const int rows = (65536 + c.columns - 1) / c.columns;
    std::vector<uint8_t> cells(static_cast<size_t>(rows) * c.columns * 2);
    for (size_t i = 0; i < cells.size() / 2; ++i) {
        cells[i * 2] = static_cast<uint8_t>(i);
        cells[i * 2 + 1] = static_cast<uint8_t>(i >> 8);
    }
    const uint32_t identity[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    CellGrid grid;
    grid.cells = cells.data();
    grid.columns = c.columns;
    grid.rows = rows;
    grid.font = font.data();
    grid.charHeight = c.charHeight;
    grid.nineDotCells = c.nine;
    grid.colors = identity;  // the renderer's colours are then the palette indices
    grid.blinkMode = c.blinkMode;
    grid.blinkHidden = c.blinkHidden;
    if (c.font512) {
        grid.secondFont = font.data() + 256 * 32;
        grid.colorPlaneEnable = c.colorPlanes;
    }
    RgbImage expected;
    renderCellGrid(grid, &expected);

    const CellIndexPainter painter(grid);
    const size_t rowBytes = painter.rowBytes(c.columns);
    ASSERT_EQ(rowBytes, (static_cast<size_t>(expected.width) + 1) / 2);
    std::vector<uint8_t> packed(rowBytes * expected.height);
    painter.paint(cells.data(), c.columns, rows, packed.data());
    for (int y = 0; y < expected.height; ++y) {
        const uint8_t* row = packed.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < expected.width; ++x) {
            const int index = x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4;
            ASSERT_EQ(static_cast<uint32_t>(index), expected.at(x, y)) << x << "," << y;
        }
        if (expected.width % 2) {
            ASSERT_EQ(row[rowBytes - 1] & 15, 0) << "padding of row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CellIndices,
    ::testing::Values(PainterCase{"nine_odd_columns", true, 81, 3, true, false},
                      PainterCase{"nine_even_columns_blink_hidden", true, 80, 2, true, true},
                      PainterCase{"nine_bright_backgrounds", true, 79, 2, false, true},
                      PainterCase{"eight_dots", false, 80, 2, true, false},
                      PainterCase{"eight_dots_blink_hidden", false, 7, 2, true, true},
                      PainterCase{"nine_512_characters", true, 80, 3, true, false, true},
                      PainterCase{"eight_512_characters", false, 81, 2, false, false, true},
                      PainterCase{"nine_512_characters_bright", true, 80, 3, false, false, true,
                                  0x0F}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv
