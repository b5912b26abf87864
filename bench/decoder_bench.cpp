// The row decoders on their own, without the display: every row of an example picture, the
// file opened afresh each time. The whole viewers are in picture_bench.cpp.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formats/byte_stream.h"
#include "formats/picture/bmp/bmp_reader.h"
#include "formats/picture/gif/gif_decoder.h"
#include "formats/picture/pcx/pcx_reader.h"

namespace {

// Builds the path of a file in the repository's examples folder.
std::string example(const char* name) {
    return std::string(QV_SOURCE_DIR) + "/examples/" + name;
}

// Reads a little-endian 16-bit value: bytes 0x40, 0x01 give 0x0140, which is 320.
uint16_t word(const uint8_t* b) {
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

// GIF sub-blocks are a length byte followed by that many bytes, and a zero length ends the chain;
// any length not above zero stops the loop.
void skipSubBlocks(qv::ByteStream& in) {
    for (int length = in.getByte(); length > 0; length = in.getByte()) in.skip(length);
}

// Walks to the first image's data: returns its width and height and leaves the stream after
// the LZW minimum code size, which goes to minCodeSize. False when there is no image.
bool findGifImage(qv::ByteStream& in, int* width, int* height, int* minCodeSize) {
    // Six signature bytes and the seven-byte logical screen descriptor.
    uint8_t screen[13];
    if (in.read(screen, 13) != 13) return false;
    // When bit 0x80 of the packed byte is set, a global colour table of 2 << n entries follows,
    // three bytes each; n = 7 gives 256 entries, 768 bytes.
    if (screen[10] & 0x80) in.skip(3 * (2 << (screen[10] & 7)));
    for (;;) {
        const int id = in.getByte();
        // An extension: its label byte, then its sub-blocks, are skipped.
        if (id == 0x21) {
            in.getByte();
            skipSubBlocks(in);
        } else if (id == 0x2C) {
            // The image descriptor holds left, top, width, height and a packed byte, whose local
            // colour table is sized like the global one.
            uint8_t desc[9];
            if (in.read(desc, 9) != 9) return false;
            if (desc[8] & 0x80) in.skip(3 * (2 << (desc[8] & 7)));
            *width = word(desc + 4);
            *height = word(desc + 6);
            *minCodeSize = in.getByte();
            return true;
        } else {
            // Any other byte, the trailer among them, means no image was found.
            return false;
        }
    }
}

// Opens the picture and makes its row decoder, which stands at the first row; null when the
// headers cannot be read.
using MakeReader = std::unique_ptr<qv::RowReader> (*)(qv::ByteStream& in, int* width, int* height,
                                                      int* bytesPerPixel);

// The file is reopened and its headers parsed on every iteration, so that work is in the timing.
// Items processed are width times height summed over iterations, which gives pixels a second.
void decodeAllRows(benchmark::State& state, const char* name, MakeReader make) {
    const std::string path = example(name);
    std::vector<uint8_t> row;
    int64_t pixels = 0;
    for (auto _ : state) {
        qv::ByteStream in;
        // makeGif leaves bytesPerPixel alone, so GIF rows are one byte a pixel.
        int width = 0, height = 0, bytesPerPixel = 1;
        std::unique_ptr<qv::RowReader> reader;
        if (in.open(path)) reader = make(in, &width, &height, &bytesPerPixel);
        if (!reader) {
            state.SkipWithError("the headers cannot be read");
            return;
        }
        row.resize(static_cast<size_t>(width) * bytesPerPixel + 4);
        reader->start();
        for (int y = 0; y < height; ++y) reader->readRow(row.data(), width);
        benchmark::DoNotOptimize(reader->finish());
        pixels += int64_t{width} * height;
    }
    state.SetItemsProcessed(pixels);
}

std::unique_ptr<qv::RowReader> makeGif(qv::ByteStream& in, int* width, int* height, int*) {
    int minCodeSize = 0;
    if (!findGifImage(in, width, height, &minCodeSize)) return nullptr;
    return std::make_unique<qv::GifDecoder>(in, minCodeSize, *width);
}

std::unique_ptr<qv::RowReader> makeBmp(qv::ByteStream& in, int* width, int* height,
                                       int* bytesPerPixel) {
    // The 14-byte file header and the 40-byte info header.
    uint8_t head[54];
    if (in.read(head, sizeof head) != sizeof head) return nullptr;
    *width = word(head + 18);
    *height = word(head + 22);
    *bytesPerPixel = 3;
    // The pixel data offset is a 32-bit field made of two 16-bit words.
    in.seekStart(word(head + 10) | uint32_t{word(head + 12)} << 16);
    // The low word of the compression field and the bit count.
    return std::make_unique<qv::BmpRowReader>(in, word(head + 30), word(head + 28));
}

std::unique_ptr<qv::RowReader> makePcx(qv::ByteStream& in, int* width, int* height,
                                       int* bytesPerPixel) {
    qv::PCXHEADER header;
    // PCX rows hold one byte per plane for each pixel.
    if (!qv::readPcxHeader(in, &header)) return nullptr;
    *width = header.width();
    *height = header.height();
    *bytesPerPixel = header.planes();
    return std::make_unique<qv::PcxRowReader>(in, header);
}

BENCHMARK_CAPTURE(decodeAllRows, gif_plasma_320x200, "pic-plasma.gif", makeGif)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decodeAllRows, gif_ocean_640x480, "pic-ocean-interlaced.gif", makeGif)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decodeAllRows, bmp_waves_8bit, "pic-waves-8bit.bmp", makeBmp)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decodeAllRows, bmp_rings_24bit, "pic-rings-24bit.bmp", makeBmp)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decodeAllRows, pcx_flame_256, "pic-flame-256.pcx", makePcx)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decodeAllRows, pcx_tiles_16, "pic-tiles-16.pcx", makePcx)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
