// The PNG writer's compressor on one band of tall text art (the export of a 20,000-line file
// is 5,000 such bands) and, for comparison, zlib's fastest level on the same bytes: speed in
// bytes a second, and "ratio", raw bytes to compressed bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "data/fonts.h"
#include "export/cell_indices.h"
#include "png/row_deflate.h"

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 64;  // text rows: 1,024 pixel rows

// Rows of shaded blocks in changing colours, drawn as the export draws them, with the PNG
// filter byte before each pixel row.
std::vector<uint8_t> textBand() {
    std::vector<uint8_t> font(256 * 32);
    for (int ch = 0; ch < 256; ++ch)
        for (int line = 0; line < 16; ++line) font[ch * 32 + line] = qv::kFont8x16[ch * 16 + line];
    std::vector<uint8_t> cells(kColumns * kRows * 2);
    const uint8_t shades[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0x20};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            cells[(r * kColumns + c) * 2] = shades[(r + c) % 7];
            cells[(r * kColumns + c) * 2 + 1] =
                static_cast<uint8_t>(((r + c / 5) % 8) << 4 | ((r * 7 + c / 3) % 16));
        }
    qv::CellGrid grid;
    grid.cells = cells.data();
    grid.columns = kColumns;
    grid.rows = kRows;
    grid.font = font.data();
    const qv::CellIndexPainter painter(grid);
    const size_t rowBytes = painter.rowBytes(kColumns);
    std::vector<uint8_t> pixels(rowBytes * kRows * 16);
    painter.paint(cells.data(), kColumns, kRows, pixels.data());
    std::vector<uint8_t> band;
    for (size_t y = 0; y < size_t{kRows} * 16; ++y) {
        band.push_back(0);
        band.insert(band.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                    pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
    }
    return band;
}

void report(benchmark::State& state, size_t rawBytes, size_t compressedBytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rawBytes));
    state.counters["ratio"] = compressedBytes ? double(rawBytes) / double(compressedBytes) : 0;
}

void BM_RowDeflateTextBand(benchmark::State& state) {
    const std::vector<uint8_t> band = textBand();
    const size_t rowBytes = band.size() / (kRows * 16);
    size_t size = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> out = qv::deflateRows(band.data(), band.size(), rowBytes, false);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    report(state, band.size(), size);
}

void BM_ZlibLevel1TextBand(benchmark::State& state) {
    const std::vector<uint8_t> band = textBand();
    std::vector<uint8_t> out(band.size() * 2 + 1024);
    size_t size = 0;
    for (auto _ : state) {
        z_stream z{};
        deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        z.next_in = const_cast<Bytef*>(band.data());
        z.avail_in = static_cast<uInt>(band.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FULL_FLUSH);
        size = out.size() - z.avail_out;
        deflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
    }
    report(state, band.size(), size);
}

}  // namespace

BENCHMARK(BM_RowDeflateTextBand);
BENCHMARK(BM_ZlibLevel1TextBand);
