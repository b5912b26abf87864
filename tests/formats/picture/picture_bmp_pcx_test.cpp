#include <gtest/gtest.h>

#include "formats/byte_stream.h"
#include "formats/format_table.h"
#include "formats/picture/bmp/bmp_reader.h"
#include "formats/picture/pcx/pcx_reader.h"
#include "screen/toolkit.h"
#include "support/picture_support.h"
#include "support/viewers.h"
#include "view/picture/picture_viewer.h"

namespace qv {
namespace {

using picture_test::appendLe16;
using picture_test::appendLe32;
using picture_test::Bytes;
using picture_test::cat;
using picture_test::Machine;
using picture_test::viaDac;

// A bitmap file with an info header of headerSize bytes (40, 108, 124) or a core header
// (12), palette entries blue, green, red (and a fourth byte in info headers).
Bytes bmpFile(int w, int h, int bits, int compression, const Bytes& palette, const Bytes& pixels,
              uint32_t headerSize = 40) {
    Bytes info;
    appendLe32(&info, headerSize);
    if (headerSize == 12) {
        appendLe16(&info, w);
        appendLe16(&info, h);
        appendLe16(&info, 1);
        appendLe16(&info, bits);
    } else {
        appendLe32(&info, static_cast<uint32_t>(w));
        appendLe32(&info, static_cast<uint32_t>(h));
        appendLe16(&info, 1);
        appendLe16(&info, bits);
        appendLe32(&info, compression);
        info.resize(headerSize, 0);
    }
    Bytes f = {'B', 'M'};
    appendLe32(&f, 0);
    appendLe32(&f, 0);
    appendLe32(&f, static_cast<uint32_t>(14 + info.size() + palette.size()));
    return cat(cat(cat(f, info), palette), pixels);
}

Bytes bmpPalette(int entries, int entryBytes = 4) {
    Bytes p;
    for (int i = 0; i < entries; ++i) {
        p.push_back(static_cast<uint8_t>(i));        // blue
        p.push_back(static_cast<uint8_t>(i * 2));    // green
        p.push_back(static_cast<uint8_t>(255 - i));  // red
        if (entryBytes == 4) p.push_back(0);
    }
    return p;
}

// Rows decoded straight from pixel data.
std::vector<Bytes> bmpRows(Machine& m, const Bytes& data, int compression, int bits, int width,
                           int rows, uint16_t* lastStatus = nullptr) {
    m.write("rows", data);
    ByteStream in;
    EXPECT_TRUE(in.open(m.p.currentDirectory + "rows"));
    BmpRowReader reader(in, static_cast<uint16_t>(compression), static_cast<uint16_t>(bits));
    reader.start();
    std::vector<Bytes> out;
    Bytes row(static_cast<size_t>(width) * 3 + 4, 0xEE);
    for (int r = 0; r < rows; ++r) {
        const uint16_t status = reader.readRow(row.data(), width);
        if (lastStatus) *lastStatus = status;
        out.emplace_back(row.begin(), row.begin() + width * (bits >= 24 ? 3 : bits == 16 ? 2 : 1));
    }
    return out;
}

TEST(BmpRowReader, UncompressedDepths) {
    Machine m;
    EXPECT_EQ(bmpRows(m, {0xA5, 0x80, 0, 0}, 0, 1, 9, 1)[0], (Bytes{1, 0, 1, 0, 0, 1, 0, 1, 1}));
    EXPECT_EQ(bmpRows(m, {0x12, 0x34, 0x50, 0}, 0, 4, 5, 1)[0], (Bytes{1, 2, 3, 4, 5}));
    // Two rows of three 8-bit pixels, each padded with one byte.
    const auto eight = bmpRows(m, {1, 2, 3, 0, 4, 5, 6, 0}, 0, 8, 3, 2);
    EXPECT_EQ(eight[1], (Bytes{4, 5, 6}));
    // 24 bits: blue, green, red in the file become red, green, blue.
    EXPECT_EQ(bmpRows(m, {1, 2, 3, 4, 5, 6, 0, 0}, 0, 24, 2, 1)[0], (Bytes{3, 2, 1, 6, 5, 4}));
    // 32 bits drop their fourth byte.
    EXPECT_EQ(bmpRows(m, {1, 2, 3, 9, 4, 5, 6, 9}, 0, 32, 2, 1)[0], (Bytes{3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(bmpRows(m, {1, 2, 3, 4}, 0, 16, 2, 1)[0], (Bytes{1, 2, 3, 4}));
}

TEST(BmpRowReader, Rle8OddAbsoluteRunStaysInStep) {
    Machine m;
    // Absolute run of 3 with its padding byte, a run of 2, end of row; then a second row.
    const Bytes data = {0, 3, 7, 8, 9, 0xFF, 2, 5, 0, 0, 4, 1, 0, 0};
    const auto rows = bmpRows(m, data, 1, 8, 5, 2);
    EXPECT_EQ(rows[0], (Bytes{7, 8, 9, 5, 5}));
    EXPECT_EQ(rows[1], (Bytes{1, 1, 1, 1, 0}));  // a short row ends in index 0
}

TEST(BmpRowReader, Rle4NibblesAndEvenPadding) {
    Machine m;
    // Run of 5 alternating 1 and 2, absolute run of 3 (two bytes, already even), end of row.
    const Bytes data = {5, 0x12, 0, 3, 0x34, 0x50, 0, 0};
    EXPECT_EQ(bmpRows(m, data, 2, 4, 8, 1)[0], (Bytes{1, 2, 1, 2, 1, 3, 4, 5}));
}

// Rows not yet drawn at an early end of bitmap are index 0, not copies of the last row.
TEST(BmpRowReader, EndOfBitmapLeavesTheRestBlank) {
    Machine m;
    uint16_t status = 0;
    const auto rows = bmpRows(m, {3, 6, 0, 0, 0, 1, 9, 9}, 1, 8, 3, 3, &status);
    EXPECT_EQ(rows[0], (Bytes{6, 6, 6}));
    EXPECT_EQ(rows[1], (Bytes{0, 0, 0}));
    EXPECT_EQ(rows[2], (Bytes{0, 0, 0}));
    EXPECT_EQ(status, BmpRowReader::kEndOfBitmap);
    bmpRows(m, {0, 0}, 5, 8, 3, 1, &status);
    EXPECT_EQ(status, BmpRowReader::kBadCompression);
}

// A delta moves right and down in file order; what it passes over is index 0.
TEST(BmpRowReader, DeltaMovesRightAndDown) {
    Machine m;
    struct Case {
        const char* name;
        int compression;
        Bytes data;
        std::vector<Bytes> rows;
    };
    const Case cases[] = {
        {"same row", 1, {1, 5, 0, 2, 2, 0, 1, 6, 0, 1}, {{5, 0, 0, 6}, {0, 0, 0, 0}}},
        {"two rows down",
         1,
         {2, 7, 0, 2, 1, 2, 2, 8, 0, 0, 1, 9, 0, 1},
         {{7, 7, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 8}, {9, 0, 0, 0}}},
        {"four bits", 2, {1, 0x30, 0, 2, 1, 1, 2, 0x45, 0, 1}, {{3, 0, 0, 0}, {0, 0, 4, 5}}},
    };
    for (const Case& c : cases) {
        const int bits = c.compression == 1 ? 8 : 4;
        EXPECT_EQ(bmpRows(m, c.data, c.compression, bits, 4, static_cast<int>(c.rows.size())),
                  c.rows)
            << c.name;
    }
}

// Bit fields with masks other than the plain 5:5:5, 5:6:5 and 8:8:8 layouts are read
// through the masks and scaled to 8 bits a channel.
TEST(BmpRowReader, AnyBitFieldMasks) {
    Machine m;
    m.write("rows", {0x12, 0x34, 0x56, 0x78, 0xFF, 0x0F, 0, 0});
    ByteStream in;
    ASSERT_TRUE(in.open(m.p.currentDirectory + "rows"));
    // 32 bits stored as x, b, g, r from the top byte down; then 16 bits as 4:4:4:4.
    BmpRowReader reader(in, 3, 32);
    const uint32_t xbgr[3] = {0xFF, 0xFF00, 0xFF0000};
    reader.useMasks(xbgr);
    Bytes row(3);
    reader.readRow(row.data(), 1);
    EXPECT_EQ(row, (Bytes{0x12, 0x34, 0x56}));
    BmpRowReader sixteen(in, 3, 16);
    const uint32_t argb4444[3] = {0x0F00, 0x00F0, 0x000F};
    sixteen.useMasks(argb4444);
    sixteen.readRow(row.data(), 1);
    EXPECT_EQ(row, (Bytes{0xFF, 0xFF, 0xFF}));
}

TEST(BmpViewer, ResultCodes) {
    Machine m;
    const Bytes good = bmpFile(2, 2, 8, 0, bmpPalette(256), Bytes(8, 1));
    Bytes notBm = good;
    notBm[0] = 'X';
    struct Case {
        const char* name;
        Bytes file;
        int result;
    };
    const Case cases[] = {
        {"good", good, kViewOk},
        {"not BM", notBm, kViewReadFailed},
        {"short header", Bytes(good.begin(), good.begin() + 30), kViewReadFailed},
        {"header 64", bmpFile(2, 2, 8, 0, bmpPalette(256), Bytes(8, 1), 64), kViewOk},
        {"header 16", bmpFile(2, 2, 8, 0, bmpPalette(256), Bytes(8, 1), 16), kViewOk},
        {"header 66", bmpFile(2, 2, 8, 0, bmpPalette(256), Bytes(8, 1), 66), kViewReadFailed},
        {"2.x Huffman", bmpFile(2, 2, 1, 3, bmpPalette(2), Bytes(8, 1), 64), kViewReadFailed},
        {"cut palette", Bytes(good.begin(), good.begin() + 100), kViewReadFailed},
        {"header 108", bmpFile(2, 2, 8, 0, bmpPalette(256), Bytes(8, 1), 108), kViewOk},
        {"header 124", bmpFile(2, 2, 24, 0, {}, Bytes(16, 1), 124), kViewOk},
        {"scaled", bmpFile(1281, 1, 24, 0, {}, {}), kViewOk},
        {"negative width", bmpFile(-2, 2, 8, 0, bmpPalette(256), {}), kViewReadFailed},
        // Too large for the reader's 16-bit fields: refused, not cut to 4 pixels wide or read
        // as uncompressed.
        {"width 65540", bmpFile(65540, 2, 8, 0, bmpPalette(256), Bytes(8, 1)), kViewReadFailed},
        {"height 65540", bmpFile(2, 65540, 8, 0, bmpPalette(256), Bytes(8, 1)), kViewReadFailed},
        {"compression 0x10000", bmpFile(2, 2, 8, 0x10000, bmpPalette(256), Bytes(8, 1)),
         kViewReadFailed},
        {"cut pixels", bmpFile(4, 4, 8, 0, bmpPalette(256), {1, 2}), kViewOk},
        // Depths no reader makes rows for: 15 once picked the 15-bit modes and read past
        // the row.
        {"depth 15", bmpFile(767, 4, 15, 3, {}, Bytes(6200, 0x53)), kViewModeNotSupported},
        {"depth 2", bmpFile(8, 2, 2, 0, bmpPalette(4), Bytes(8, 1)), kViewModeNotSupported},
        {"depth 0", bmpFile(8, 2, 0, 0, {}, Bytes(8, 1)), kViewModeNotSupported},
    };
    for (const Case& c : cases)
        EXPECT_EQ(viewBmp(m.p, m.write("t.bmp", c.file)), c.result) << c.name;
    EXPECT_EQ(viewBmp(m.p, "missing.bmp"), kViewOpenFailed);
}

TEST(BmpViewer, BottomRowFirstAndPaletteInFileOrder) {
    Machine m;
    // 640 x 480, 8 bits: mode 101h at offset 0, 0.
    Bytes pixels(640 * 480, 0);
    pixels[0] = 1;                // bottom-left
    pixels[479 * 640 + 639] = 2;  // top-right
    ASSERT_EQ(viewBmp(m.p, m.write("big.bmp", bmpFile(640, 480, 8, 0, bmpPalette(256), pixels))),
              kViewOk);
    EXPECT_EQ(m.mode(), 0x101);
    EXPECT_EQ(m.pixel(0, 479), viaDac(254, 2, 1));
    EXPECT_EQ(m.pixel(639, 0), viaDac(253, 4, 2));
}

TEST(BmpViewer, DepthsGetTheModesThatShowThem) {
    Machine m;
    struct Case {
        const char* name;
        Bytes file;
        uint16_t mode;
        uint32_t pixel;  // what screen pixel (159, 99) shows: the picture's top-left
    };
    const Case cases[] = {
        // 2 x 2, centred at 159, 99 in mode 13h; the top row is the second stored row.
        {"1 bit", bmpFile(2, 2, 1, 0, bmpPalette(2), {0, 0, 0, 0, 0x80, 0, 0, 0}), 0x13,
         viaDac(254, 2, 1)},
        {"4 bits", bmpFile(2, 2, 4, 0, bmpPalette(16), {0, 0, 0, 0, 0x30, 0, 0, 0}), 0x13,
         viaDac(252, 6, 3)},
        {"core header", bmpFile(2, 2, 8, 0, bmpPalette(256, 3), {0, 0, 0, 0, 5, 0, 0, 0}, 12), 0x13,
         viaDac(250, 10, 5)},
        {"24 bits", bmpFile(2, 2, 24, 0, {}, {0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0}),
         0x10F, 0x0000FF},
        {"32 bits", bmpFile(2, 2, 32, 0, {}, cat(Bytes(8, 0), {0, 0, 255, 0x80, 0, 0, 0, 0})),
         0x10F, 0xFF0000},
        {"top-down", bmpFile(2, -2, 24, 0, {}, {0, 255, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 0, 0}),
         0x10F, 0x00FF00},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(viewBmp(m.p, m.write("d.bmp", c.file)), kViewOk) << c.name;
        EXPECT_EQ(m.mode(), c.mode) << c.name;
        EXPECT_EQ(m.pixel(159, 99), c.pixel) << c.name;
    }
}

// A 4-bit picture whose table holds the biClrUsed = 6 entries most writers store, with the
// pixel offset given right or pointing into the header (the pixels then follow the table).
TEST(BmpViewer, ShortColourTableAndPixelOffsets) {
    Machine m;
    const Bytes pixels = {0x50, 0, 0, 0, 0x12, 0, 0, 0};  // bottom row 5, 0; top row 1, 2
    for (uint32_t offset : {14u + 40 + 24, 0u, 30u}) {
        Bytes file = bmpFile(2, 2, 4, 0, bmpPalette(6), pixels);
        file[46] = 6;  // biClrUsed
        file[10] = static_cast<uint8_t>(offset);
        ASSERT_EQ(viewBmp(m.p, m.write("s.bmp", file)), kViewOk) << offset;
        EXPECT_EQ(m.pixel(159, 99), viaDac(254, 2, 1)) << offset;
        EXPECT_EQ(m.pixel(160, 99), viaDac(253, 4, 2)) << offset;
        EXPECT_EQ(m.pixel(159, 100), viaDac(250, 10, 5)) << offset;
    }
    // Without biClrUsed the table is as long as the pixel offset leaves room for.
    Bytes file = bmpFile(2, 2, 4, 0, bmpPalette(6), pixels);
    ASSERT_EQ(viewBmp(m.p, m.write("s.bmp", file)), kViewOk);
    EXPECT_EQ(m.pixel(159, 100), viaDac(250, 10, 5));
}

TEST(BmpViewer, EscWhileDrawingReturnsAtOnce) {
    Machine m;
    m.pc.keyboard().pushKey(kKeyEsc);
    EXPECT_EQ(viewBmp(m.p, m.write("e.bmp", bmpFile(4, 4, 8, 0, bmpPalette(256), Bytes(16, 1)))),
              kViewOk);
    const uint8_t* memory = m.pc.video().graphicsMemory();
    EXPECT_EQ(memory[101 * 320 + 158], 1);  // the bottom row
    EXPECT_EQ(memory[100 * 320 + 158], 0);
    EXPECT_EQ(m.host.waits, 0);
}

// A PCX file: header fields given, data as stored (already run-length coded).
Bytes pcxFile(int bits, int planes, int w, int h, int bplin, const Bytes& data,
              const Bytes& tail = {}) {
    Bytes f(128, 0);
    f[0] = 10;
    f[1] = 5;
    f[2] = 1;
    f[3] = static_cast<uint8_t>(bits);
    f[8] = static_cast<uint8_t>(w - 1);
    f[9] = static_cast<uint8_t>((w - 1) >> 8);
    f[10] = static_cast<uint8_t>(h - 1);
    f[11] = static_cast<uint8_t>((h - 1) >> 8);
    f[16] = 10;  // palette16 entry 0: 10, 20, 30
    f[17] = 20;
    f[18] = 30;
    for (int i = 3; i < 48; ++i) f[16 + i] = static_cast<uint8_t>(i * 5);
    f[65] = static_cast<uint8_t>(planes);
    f[66] = static_cast<uint8_t>(bplin);
    f[67] = static_cast<uint8_t>(bplin >> 8);
    return cat(cat(f, data), tail);
}

std::vector<Bytes> pcxRows(Machine& m, const Bytes& file, int rows, int width) {
    m.write("p.pcx", file);
    ByteStream in;
    EXPECT_TRUE(in.open(m.p.currentDirectory + "p.pcx"));
    PCXHEADER header;
    readPcxHeader(in, &header);
    PcxRowReader reader(in, header);
    reader.start();
    std::vector<Bytes> out;
    const size_t bytes = static_cast<size_t>(width) * (header.bits() == 8 ? header.planes() : 1);
    Bytes row(bytes);
    for (int r = 0; r < rows; ++r) {
        reader.readRow(row.data(), width);
        out.push_back(row);
    }
    return out;
}

TEST(PcxRowReader, PlanesAndPaddedLines) {
    Machine m;
    // 8 bits in 3 planes, 2 pixels, 3 bytes a plane line (one padding byte): planes side by side.
    EXPECT_EQ(pcxRows(m, pcxFile(8, 3, 2, 1, 3, {1, 2, 99, 3, 4, 99, 5, 6, 99}), 1, 2)[0],
              (Bytes{1, 3, 5, 2, 4, 6}));
    // 1 bit in 4 planes: plane p gives bit p of each pixel.
    EXPECT_EQ(pcxRows(m, pcxFile(1, 4, 4, 1, 1, {0x80, 0x40, 0x20, 0x10}), 1, 4)[0],
              (Bytes{1, 2, 4, 8}));
    // 2 bits in one plane, four pixels a byte.
    EXPECT_EQ(pcxRows(m, pcxFile(2, 1, 4, 1, 1, {0x1B}), 1, 4)[0], (Bytes{0, 1, 2, 3}));
    // A run that reaches past the row is read in full and does not carry over.
    const auto rows = pcxRows(m, pcxFile(8, 1, 2, 2, 2, {0xC5, 7, 0xC2, 8}), 2, 2);
    EXPECT_EQ(rows[0], (Bytes{7, 7}));
    EXPECT_EQ(rows[1], (Bytes{8, 8}));
}

TEST(PcxViewer, ResultCodesAndModes) {
    Machine m;
    Bytes palette(769, 0);
    palette[0] = 0x0C;
    palette[1 + 3 * 7] = 200;
    struct Case {
        const char* name;
        Bytes file;
        int result;
        uint16_t mode;
    };
    const Case cases[] = {
        {"256 colours", pcxFile(8, 1, 2, 2, 2, {7, 7, 7, 7}, palette), kViewOk, 0x13},
        {"16 colours", pcxFile(1, 4, 2, 1, 2, Bytes(8, 0)), kViewOk, 0x13},
        {"monochrome", pcxFile(1, 1, 2, 1, 2, {0, 0}), kViewOk, 0x13},
        {"24 bits", pcxFile(8, 3, 640, 1, 640, Bytes(1920, 1)), kViewOk, 0x112},
        {"16 bits", pcxFile(16, 1, 2, 1, 4, Bytes(4, 0)), kViewModeNotSupported, 0},
        {"negative planes", pcxFile(8, 255, 2, 1, 2, Bytes(4, 0)), kViewModeNotSupported, 0},
        {"format", Bytes(128, 0), kViewReadFailed, 0},
        {"short", Bytes(100, 10), kViewReadFailed, 0},
        {"cut data", pcxFile(8, 1, 4, 4, 4, {1, 2, 3}), kViewOk, 0x13},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(setVideoMode(m.p, 3), 1);
        EXPECT_EQ(viewPcx(m.p, m.write("t.pcx", c.file)), c.result) << c.name;
        if (c.mode) {
            EXPECT_EQ(m.mode(), c.mode) << c.name;
        }
    }
    EXPECT_EQ(viewPcx(m.p, "missing.pcx"), kViewOpenFailed);
}

TEST(PcxViewer, PalettesAndCentring) {
    Machine m;
    Bytes palette(769, 0);
    palette[0] = 0x0C;
    palette[1 + 3 * 7] = 200;
    palette[1 + 3 * 7 + 2] = 40;
    ASSERT_EQ(viewPcx(m.p, m.write("a.pcx", pcxFile(8, 1, 2, 2, 2, {7, 7, 7, 7}, palette))),
              kViewOk);
    EXPECT_EQ(m.pixel(159, 99), viaDac(200, 0, 40));
    // 4 colours: the header's entries, the first stored as 10, 20, 30.
    ASSERT_EQ(viewPcx(m.p, m.write("b.pcx", pcxFile(2, 1, 4, 1, 1, {0x00}))), kViewOk);
    EXPECT_EQ(m.pixel(158, 99), viaDac(10, 20, 30));
    // 24 bits: red, green, blue planes.
    ASSERT_EQ(viewPcx(m.p, m.write("c.pcx", pcxFile(8, 3, 2, 2, 2,
                                                    {0xC2, 255, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0}))),
              kViewOk);
    EXPECT_EQ(m.pixel(159, 99), 0xFF0009);
    EXPECT_EQ(m.pixel(159, 100), 0x000000);
}

// A sink that keeps what a decoder hands over, with no screen.
struct RecordingSink : PictureSink {
    int width = -1, height = -1;
    PixelType type = 0;
    std::vector<std::pair<int, Bytes>> rows;  // y and the pixels, in the order given
    int open(int w, int h, PixelType t) override {
        width = w, height = h, type = t;
        return kViewOk;
    }
    void setPalette(const uint8_t*, int) override {}
    void putRow(const uint8_t* pixels, int count, int, int y) override {
        rows.emplace_back(y, Bytes(pixels, pixels + count));
    }
    void finish() override {}
    bool stopRequested(bool) override { return false; }
    bool pauseStops(int) override { return false; }
    bool replayStops() override { return true; }
};

Result decodeFromMemory(const char* format, const Bytes& file, RecordingSink* sink,
                        std::string* reason) {
    ByteStream in;
    in.openMemory(file.data(), file.size());
    Result result = formatNamed(format)->decodePicture(in, *sink);
    *reason = result.reason;
    return result;
}

// The decoders read bytes in memory and say why they refuse a file, in words the export
// prints after its result text.
TEST(PictureDecoders, ReadMemoryAndSayWhyTheyRefuse) {
    RecordingSink sink;
    std::string reason;
    ASSERT_EQ(decodeFromMemory(
                  "BMP", bmpFile(2, 3, 8, 0, bmpPalette(256), {1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0}),
                  &sink, &reason),
              kViewOk);
    EXPECT_EQ(sink.width, 2);
    EXPECT_EQ(sink.height, 3);
    ASSERT_EQ(sink.rows.size(), 3u);
    EXPECT_EQ(sink.rows[0], std::make_pair(2, Bytes{1, 1}));  // the bottom row comes first
    EXPECT_EQ(sink.rows[2], std::make_pair(0, Bytes{3, 3}));

    struct Case {
        const char* name;
        const char* format;
        Bytes file;
        const char* reason;
    };
    Bytes backwards = pcxFile(8, 1, 2, 1, 2, {1, 2});
    backwards[4] = 9;  // x1 past x2: not a picture 65,528 pixels wide
    const Case cases[] = {
        {"not BM", "BMP", Bytes(60, 'x'), "no bitmap signature"},
        {"header 66", "BMP", bmpFile(2, 2, 8, 0, {}, {}, 66),
         "a header of 66 bytes is no bitmap header"},
        {"width 65540", "BMP", bmpFile(65540, 2, 8, 0, {}, {}),
         "a size of 65540 x 2 is more than 65,535 pixels a side"},
        {"compression", "BMP", bmpFile(2, 2, 8, 0x10000, {}, {}), "compression 65536 is unknown"},
        {"cut header", "BMP", Bytes{'B', 'M', 0, 0}, "the file ends inside its header"},
        {"not PCX", "PCX", Bytes(200, 0), "no PCX header"},
        {"PCX depth", "PCX", pcxFile(4, 4, 8, 1, 4, {}), "4 bits in 4 planes are not read"},
        {"PCX window backwards", "PCX", backwards, "the picture's window ends before it starts"},
        {"not GIF", "GIF", Bytes(20, 'G'), "no GIF87a or GIF89a signature"},
        {"GIF without image", "GIF", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B},
         "no image in the file"},
        {"not PNG", "PNG", Bytes(20, 'P'), "no PNG signature"},
        {"not JPEG", "JPEG", Bytes(20, 'J'), "Not a JPEG file"},
    };
    for (const Case& c : cases) {
        RecordingSink refused;
        reason.clear();
        EXPECT_NE(decodeFromMemory(c.format, c.file, &refused, &reason), kViewOk) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        EXPECT_TRUE(refused.rows.empty()) << c.name;
    }
}

}  // namespace
}  // namespace qv
