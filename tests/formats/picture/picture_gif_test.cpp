#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

#include "app/dispatch.h"
#include "export/picture_image.h"
#include "formats/byte_stream.h"
#include "formats/picture/gif/gif_decoder.h"
#include "formats/picture/gif/gif_file.h"
#include "formats/picture/gif/gif_records.h"
#include "machine/video_tables.h"
#include "screen/machine_setup.h"
#include "screen/toolkit.h"
#include "support/browser_test_host.h"
#include "support/picture_support.h"
#include "support/viewers.h"
#include "view/picture/picture_viewer.h"

namespace qv {
namespace {

using picture_test::Bytes;
using picture_test::cat;
using picture_test::Machine;
using picture_test::viaDac;

// Packs codes least significant bit first into 255-byte sub-blocks with a terminator.
struct CodeWriter {
    Bytes data;
    uint32_t acc = 0;
    int bits = 0;
    void put(int code, int width) {
        acc |= static_cast<uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            data.push_back(static_cast<uint8_t>(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    Bytes blocks() {
        if (bits > 0) data.push_back(static_cast<uint8_t>(acc));
        acc = 0;
        bits = 0;
        Bytes out;
        for (size_t i = 0; i < data.size(); i += 255) {
            const size_t n = std::min<size_t>(255, data.size() - i);
            out.push_back(static_cast<uint8_t>(n));
            out.insert(out.end(), data.begin() + i, data.begin() + i + n);
        }
        out.push_back(0);
        return out;
    }
};

// Codes given with explicit widths.
Bytes packCodes(const std::vector<std::pair<int, int>>& codesAndWidths) {
    CodeWriter w;
    for (auto [code, width] : codesAndWidths) w.put(code, width);
    return w.blocks();
}

// A plain LZW encoder. When the table fills it sends one more code and then, unless told
// not to, the clear code.
Bytes lzwEncode(const Bytes& pixels, int minCodeSize, bool clearWhenFull = true) {
    const int clear = 1 << minCodeSize;
    CodeWriter w;
    const int firstWidth = std::min(minCodeSize + 1, 12);
    int width = firstWidth;
    int next = clear + 2;
    std::map<std::pair<int, int>, int> table;
    w.put(clear, width);
    int current = pixels[0];
    for (size_t k = 1; k < pixels.size(); ++k) {
        auto found = table.find({current, pixels[k]});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        w.put(current, width);
        if (next < 4096) {
            table[{current, pixels[k]}] = next++;
            if (next > (1 << width) && width < 12) ++width;
        } else if (clearWhenFull) {
            w.put(clear, width);
            table.clear();
            next = clear + 2;
            width = firstWidth;
        }
        current = pixels[k];
    }
    w.put(current, width);
    w.put(clear + 1, width);
    return w.blocks();
}

// Decodes a data stream (after the minimum code size byte) into rows of lineWidth.
struct Decoded {
    Bytes pixels;
    uint16_t lastStatus = 0;
};
Decoded decode(Machine& m, const Bytes& data, int minCodeSize, int lineWidth, int rows) {
    m.write("data", data);
    ByteStream in;
    EXPECT_TRUE(in.open(m.p.currentDirectory + "data"));
    GifDecoder decoder(in, minCodeSize, lineWidth);
    decoder.start();
    Decoded out;
    Bytes row(static_cast<size_t>(lineWidth));
    for (int r = 0; r < rows; ++r) {
        out.lastStatus = decoder.readRow(row.data(), lineWidth);
        out.pixels.insert(out.pixels.end(), row.begin(), row.end());
    }
    return out;
}

Bytes randomPixels(size_t n, int colours, unsigned seed, int runLength = 1) {
    std::mt19937 rng(seed);
    Bytes out;
    while (out.size() < n) {
        const auto v = static_cast<uint8_t>(rng() % colours);
        for (int i = 0; i < 1 + static_cast<int>(rng() % runLength) && out.size() < n; ++i)
            out.push_back(v);
    }
    return out;
}

TEST(GifRecords, SignatureAndDescriptorFlags) {
    struct Sig {
        const char* bytes;
        bool valid;
    };
    for (const Sig& s : {Sig{"GIF87a", true}, Sig{"GIF89a", true}, Sig{"GIF88a", false},
                         Sig{"GIF89A", false}, Sig{"gif89a", false}}) {
        GIFHEADER h;
        std::memcpy(h.sig, s.bytes, 3);
        std::memcpy(h.ver, s.bytes + 3, 3);
        EXPECT_EQ(h.isValid(), s.valid) << s.bytes;
    }
    GIFSCDESC screen;
    screen.flags = 0xF7;
    EXPECT_TRUE(screen.gct());
    EXPECT_EQ(screen.depth(), 8);
    EXPECT_EQ(screen.ncolors(), 256);
    screen.flags = 0x80;
    EXPECT_EQ(screen.depth(), 1);
    EXPECT_EQ(screen.ncolors(), 2);
    screen.flags = 0;
    EXPECT_FALSE(screen.gct());
    GIFIMDESC image;
    image.flags = 0x40;
    EXPECT_TRUE(image.interlaced());
    EXPECT_FALSE(image.lct());
    EXPECT_EQ(image.ncolors(), 0);
    image.flags = 0x87;
    EXPECT_TRUE(image.lct());
    EXPECT_EQ(image.ncolors(), 256);
}

TEST(GifRecords, ExtensionsAreReadWithTheirSubBlocks) {
    Machine m;
    Bytes file = {0xF9, 4,  0x09, 7,   0,   5,   0,             // control: dispose 2, index 5
                  0xFE, 3,  'a',  'b', 'c', 2,   'd',  'e', 0,  // comment
                  0xFF, 11, 'N',  'E', 'T', 'S', 'C',  'A', 'P', 'E', '2', '.',
                  '0',  3,  1,    0,   0,   0,   0x02, 2,   9,   9,   0,   0x07};
    m.write("ext", file);
    ByteStream in;
    ASSERT_TRUE(in.open(m.p.currentDirectory + "ext"));
    GifControl control;
    bool loops = false;
    for (int i = 0; i < 4; ++i) readExtension(in, &control, &loops);
    EXPECT_EQ(in.getByte(), 0x07);  // the unknown label's sub-blocks were skipped too
    EXPECT_EQ(control.delay, 7);
    EXPECT_EQ(control.disposal, 2);
    EXPECT_EQ(control.transparent, 5);
    EXPECT_TRUE(loops);
}

TEST(GifCodeReader, TerminatorEndsDataAndTheNextByteStartsANewBlock) {
    Machine m;
    m.write("blocks", {1, 0xAA, 0, 2, 0x11, 0x22});
    ByteStream in;
    ASSERT_TRUE(in.open(m.p.currentDirectory + "blocks"));
    GifCodeReader reader(in, 8);
    EXPECT_EQ(reader.nextByte(), 0xAA);
    EXPECT_EQ(reader.nextByte(), -1);
    EXPECT_EQ(reader.nextByte(), 0x11);
    EXPECT_EQ(reader.readCode(), 0x22);
    EXPECT_EQ(reader.readCode(), -1);
}

TEST(GifDecoder, SmallStreams) {
    Machine m;
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> codes;
        int minCodeSize, width;
        Bytes expected;
    };
    const Case cases[] = {
        // Entry 7 fills the 3-bit codes: the codes after it are 4 bits wide.
        {"plain", {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}, {5, 4}}, 2, 4, {1, 2, 3, 0}},
        // Code 6 is the next free entry: the string of 1 plus its own first pixel.
        {"kwkwk", {{4, 3}, {1, 3}, {6, 3}, {5, 3}}, 2, 3, {1, 1, 1}},
        // A clear in the middle of a row restarts and its next code goes into the row.
        {"clear in row",
         {{4, 3}, {1, 3}, {2, 3}, {4, 3}, {3, 3}, {0, 3}, {5, 3}},
         2,
         4,
         {1, 2, 3, 0}},
        // The string of code 6 (2, 2) does not fit the first row and carries over.
        {"carry", {{4, 3}, {2, 3}, {6, 3}, {1, 3}, {5, 4}}, 2, 2, {2, 2, 2, 1}},
    };
    for (const Case& c : cases) {
        const int rows = static_cast<int>(c.expected.size()) / c.width;
        Decoded d = decode(m, packCodes(c.codes), c.minCodeSize, c.width, rows);
        EXPECT_EQ(d.pixels, c.expected) << c.name;
    }
}

TEST(GifDecoder, CodeAboveTheNextFreeEntryStopsTheRow) {
    Machine m;
    Decoded d = decode(m, packCodes({{4, 3}, {1, 3}, {7, 3}, {5, 3}}), 2, 3, 1);
    EXPECT_EQ(d.lastStatus, GifDecoder::kBadCode);
    EXPECT_EQ(d.pixels[0], 1);
}

// Round trips through the encoder cover the code widths from minimum + 1 up to 12 bits,
// tables that fill and are cleared, and strings that run across rows.
TEST(GifDecoder, RoundTripsAcrossCodeWidthsAndFullTables) {
    Machine m;
    struct Case {
        int minCodeSize, colours, width, rows, runLength;
    };
    const Case cases[] = {
        {8, 256, 320, 200, 1}, {8, 256, 1, 3000, 1}, {2, 4, 7, 4000, 3},
        {4, 16, 640, 100, 6},  {8, 200, 333, 90, 2}, {3, 5, 64, 900, 30},
    };
    for (const Case& c : cases) {
        const Bytes pixels =
            randomPixels(static_cast<size_t>(c.width) * c.rows, c.colours,
                         static_cast<unsigned>(c.width * 31 + c.rows), c.runLength);
        Decoded d = decode(m, lzwEncode(pixels, c.minCodeSize), c.minCodeSize, c.width, c.rows);
        EXPECT_EQ(d.pixels, pixels) << c.minCodeSize << " " << c.width << "x" << c.rows;
    }
}

TEST(GifDecoder, NineBitCodesWidenToTenWhenTheTableReaches512) {
    // Minimum code size 8: codes 258.. are added one per code; the 255th code after the first
    // fills entry 511, and the code after that is read with 10 bits.
    std::vector<std::pair<int, int>> codes = {{256, 9}};
    Bytes expected;
    for (int i = 0; i < 255; ++i) {
        codes.push_back({i, 9});
        expected.push_back(static_cast<uint8_t>(i));
    }
    codes.push_back({255, 10});
    expected.push_back(255);
    codes.push_back({257, 10});
    Machine m;
    EXPECT_EQ(decode(m, packCodes(codes), 8, 256, 1).pixels, expected);
}

// The encoder keeps sending 12-bit codes against the full table and never clears (the
// table-full case without a clear code); strings of every length must still come out.
TEST(GifDecoder, FullTableWithoutClearKeepsDecodingWithTheTableAsItIs) {
    Machine m;
    struct Case {
        int minCodeSize, colours, runLength;
    };
    for (const Case& c : {Case{8, 256, 1}, Case{2, 4, 5}, Case{5, 20, 2}}) {
        const Bytes pixels = randomPixels(60000, c.colours, 7, c.runLength);
        Decoded d = decode(m, lzwEncode(pixels, c.minCodeSize, false), c.minCodeSize, 300, 200);
        EXPECT_EQ(d.pixels, pixels) << c.minCodeSize;
        EXPECT_EQ(d.lastStatus, GifDecoder::kOk) << c.minCodeSize;
    }
}

// Minimum code sizes 1 and 9-11: clear code 2^size, first width size + 1 (12 at most).
// With size 1 the second code is already 3 bits wide, as giflib reads it (Pillow keeps
// 2-bit codes there, which cannot address the table).
TEST(GifDecoder, MinimumCodeSizesOneAndAboveEight) {
    Machine m;
    for (int size : {1, 9, 10, 11}) {
        const Bytes pixels = randomPixels(20000, size == 1 ? 2 : 256, 11 + size, 3);
        for (bool clearWhenFull : {true, false}) {
            Decoded d = decode(m, lzwEncode(pixels, size, clearWhenFull), size, 100, 200);
            EXPECT_EQ(d.pixels, pixels) << size << " " << clearWhenFull;
        }
    }
}

TEST(GifDecoder, BadMinimumCodeSizeDecodesNothing) {
    Machine m;
    for (int size : {0, 12, 255}) {
        Decoded d = decode(m, packCodes({{4, 3}, {1, 3}, {5, 3}}), size, 50, 3);
        EXPECT_EQ(d.lastStatus, GifDecoder::kBadCode) << size;
        EXPECT_EQ(std::count(d.pixels.begin(), d.pixels.end(), 0), 150) << size;
    }
}

TEST(GifDecoder, EndOfDataRepeatsTheLastRow) {
    Machine m;
    // Four 4-bit codes fill two bytes exactly; the file ends without a terminator.
    Bytes data = packCodes({{8, 4}, {1, 4}, {2, 4}, {3, 4}});
    data.pop_back();
    Decoded d = decode(m, data, 3, 3, 3);
    EXPECT_EQ(d.pixels, (Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(d.lastStatus, GifDecoder::kEndOfFile);
}

TEST(GifInterlace, RowOrderForSmallHeights) {
    struct Case {
        int height;
        std::vector<int> rows;
    };
    for (const Case& c : {Case{10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}}, Case{3, {0, 2, 1}},
                          Case{1, {0}}, Case{2, {0, 1}}, Case{5, {0, 4, 2, 1, 3}}}) {
        InterlaceOrder order(c.height);
        std::vector<int> got;
        for (int i = 0; i < c.height; ++i) got.push_back(order.nextInterlacedRow());
        EXPECT_EQ(got, c.rows) << c.height;
    }
}

// A GIF file: header, screen, optional tables, then the given blocks.
Bytes gifFile(int w, int h, uint8_t screenFlags, const Bytes& globalTable, const Bytes& rest) {
    Bytes f = {'G', 'I', 'F', '8', '9', 'a'};
    picture_test::appendLe16(&f, w);
    picture_test::appendLe16(&f, h);
    f.push_back(screenFlags);
    f.push_back(0);
    f.push_back(0);
    f.insert(f.end(), globalTable.begin(), globalTable.end());
    f.insert(f.end(), rest.begin(), rest.end());
    return f;
}

Bytes imageBlock(int w, int h, uint8_t flags, const Bytes& localTable, const Bytes& pixels,
                 int x = 0, int y = 0) {
    Bytes b = {0x2C};
    picture_test::appendLe16(&b, x);
    picture_test::appendLe16(&b, y);
    picture_test::appendLe16(&b, w);
    picture_test::appendLe16(&b, h);
    b.push_back(flags);
    b.insert(b.end(), localTable.begin(), localTable.end());
    b.push_back(8);
    const Bytes data = lzwEncode(pixels, 8);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes rampTable(int entries) {
    Bytes t;
    for (int i = 0; i < entries; ++i) {
        t.push_back(static_cast<uint8_t>(i * 4));
        t.push_back(static_cast<uint8_t>(255 - i));
        t.push_back(static_cast<uint8_t>(i * 7));
    }
    return t;
}

TEST(GifViewer, ResultCodes) {
    Machine m;
    const Bytes image = imageBlock(4, 2, 0, {}, Bytes(8, 1));
    struct Case {
        const char* name;
        Bytes file;
        int result;
    };
    const Case cases[] = {
        {"short", {'G', 'I', 'F', '8', '9'}, kViewOpenFailed},
        {"signature", {'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0}, kViewReadFailed},
        {"cut screen", {'G', 'I', 'F', '8', '7', 'a', 1, 0}, kViewReadFailed},
        {"cut table", gifFile(4, 2, 0xF7, rampTable(100), {}), kViewReadFailed},
        {"trailer first", gifFile(4, 2, 0, {}, {0x3B}), kViewReadFailed},
        {"zero byte", gifFile(4, 2, 0, {}, {0}), kViewOk},
        {"no mode holds it", gifFile(640, 481, 0x70, {}, image), kViewOk},
        {"label 02",
         gifFile(4, 2, 0, {}, picture_test::cat({0x21, 0x02, 0x05, 1, 2, 3, 4, 5, 0}, image)),
         kViewOk},
        {"low depth", gifFile(4, 2, 0x00, {}, image), kViewOk},
        {"two images", gifFile(4, 2, 0, {}, picture_test::cat(image, image)), kViewOk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(viewGif(m.p, m.write("t.gif", c.file)), c.result) << c.name;
    }
    EXPECT_EQ(viewGif(m.p, "missing.gif"), kViewOpenFailed);
}

TEST(GifViewer, DrawsTheImageAtItsPlaceAndLoadsOnlyTheLocalTable) {
    Machine m;
    Bytes pixels(100 * 50);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 16);
    const Bytes file = gifFile(
        320, 200, 0xF7, rampTable(256),
        picture_test::cat(imageBlock(100, 50, 0x83, rampTable(16), pixels, 110, 75), {0x3B}));
    ASSERT_EQ(setVideoMode(m.p, 0x13), 1);
    const auto defaults = m.pc.video().dac();
    ASSERT_EQ(viewGif(m.p, m.write("c.gif", file)), kViewOk);
    EXPECT_EQ(m.host.waits, 1);  // the finished picture waits for one key
    EXPECT_EQ(m.mode(), 0x13);
    const uint8_t* memory = m.pc.video().graphicsMemory();
    EXPECT_EQ(memory[75 * 320 + 110], 0);
    EXPECT_EQ(memory[75 * 320 + 111], 1);
    EXPECT_EQ(memory[124 * 320 + 209], pixels.back());
    EXPECT_EQ(memory[74 * 320 + 111], 0);
    EXPECT_EQ(m.pixel(111, 75), viaDac(4, 254, 7));
    const auto& dac = m.pc.video().dac();
    EXPECT_TRUE(std::equal(defaults.begin() + 48, defaults.end(), dac.begin() + 48));
}

TEST(GifViewer, InterlacedRowsLandInTheirPlaces) {
    Machine m;
    Bytes stored;
    const int order[] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (int row : order) stored.insert(stored.end(), 3, static_cast<uint8_t>(row + 1));
    const Bytes file = gifFile(3, 10, 0xF7, rampTable(256), imageBlock(3, 10, 0x40, {}, stored));
    ASSERT_EQ(viewGif(m.p, m.write("i.gif", file)), kViewOk);
    const uint8_t* memory = m.pc.video().graphicsMemory();
    for (int row = 0; row < 10; ++row) EXPECT_EQ(memory[(95 + row) * 320 + 158], row + 1) << row;
}

TEST(GifViewer, NoColourTableShowsGreyLevels) {
    Machine m;
    const Bytes file = gifFile(2, 1, 0, {}, imageBlock(2, 1, 0, {}, {0x80, 0xFF}));
    ASSERT_EQ(viewGif(m.p, m.write("g.gif", file)), kViewOk);
    EXPECT_EQ(m.pixel(159, 99), viaDac(0x80, 0x80, 0x80));
    EXPECT_EQ(m.pixel(160, 99), viaDac(0xFF, 0xFF, 0xFF));
}

TEST(GifViewer, EscWhileDrawingReturnsAtOnce) {
    Machine m;
    const Bytes file = gifFile(8, 8, 0xF7, rampTable(256), imageBlock(8, 8, 0, {}, Bytes(64, 3)));
    m.pc.keyboard().pushKey(kKeyEsc);
    EXPECT_EQ(viewGif(m.p, m.write("e.gif", file)), kViewOk);
    const uint8_t* memory = m.pc.video().graphicsMemory();
    EXPECT_EQ(memory[96 * 320 + 156], 3);  // the first row was drawn
    EXPECT_EQ(memory[97 * 320 + 156], 0);  // and nothing after it
    EXPECT_EQ(m.host.waits, 0);
}

// The screen grows to hold a first image that reaches beyond it, as Pillow reads it.
TEST(GifViewer, FirstImageBeyondTheLogicalScreenGrowsIt) {
    Machine m;
    Bytes pixels(400 * 220, 5);
    const Bytes file = gifFile(320, 200, 0xF7, rampTable(256), imageBlock(400, 220, 0, {}, pixels));
    ASSERT_EQ(viewGif(m.p, m.write("big.gif", file)), kViewOk);
    EXPECT_EQ(m.mode(), 0x100);
    const RgbImage screen = m.screen();
    EXPECT_EQ(screen.at(120, 90) & 0xFFFFFF, viaDac(20, 250, 35));
    EXPECT_EQ(screen.at(519, 309) & 0xFFFFFF, viaDac(20, 250, 35));
    EXPECT_EQ(screen.at(520, 309) & 0xFFFFFF, viaDac(0, 255, 0));  // entry 0 beside it
}

// A graphic control extension before an image.
Bytes control(int disposal, int transparent, int delay) {
    Bytes b = {0x21, 0xF9, 4};
    b.push_back(static_cast<uint8_t>((disposal << 2) | (transparent >= 0 ? 1 : 0)));
    picture_test::appendLe16(&b, delay);
    b.push_back(static_cast<uint8_t>(std::max(transparent, 0)));
    b.push_back(0);
    return b;
}
const Bytes kLoopForever = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                            'E',  '2',  '.', '0', 3,   1,   0,   0,   0};

// The palette indices of the logical screen's first row, centred in mode 13h.
Bytes screenRow(const Machine& m, int width, int height, int row) {
    const uint8_t* memory = m.pc.video().graphicsMemory();
    const int x0 = (320 - width) / 2, y0 = (200 - height) / 2;
    const uint8_t* start = memory + (y0 + row) * 320 + x0;
    return Bytes(start, start + width);
}

TEST(GifViewer, ImagesAtTheirPlacesWithTransparencyOverTheBackground) {
    Machine m;
    Bytes file = gifFile(4, 2, 0xF7, rampTable(256), {});
    file[11] = 3;  // the background colour
    file = picture_test::cat(file, control(0, 2, 0));
    file = picture_test::cat(file, imageBlock(2, 2, 0, {}, {1, 2, 1, 2}));
    file = picture_test::cat(file, imageBlock(1, 1, 0, {}, {4}, 2, 1));
    file.push_back(0x3B);
    ASSERT_EQ(viewGif(m.p, m.write("t.gif", file)), kViewOk);
    EXPECT_EQ(screenRow(m, 4, 2, 0), (Bytes{1, 3, 3, 3}));
    EXPECT_EQ(screenRow(m, 4, 2, 1), (Bytes{1, 3, 4, 3}));
    EXPECT_EQ(m.host.waits, 1);
}

TEST(GifViewer, DisposalLeavesTheBackgroundOrWhatWasThereBefore) {
    Machine m;
    Bytes file = gifFile(3, 1, 0xF7, rampTable(256), {});
    const struct {
        int disposal, x;
        Bytes pixels;
    } frames[] = {{1, 0, {1, 1, 1}}, {3, 0, {5}}, {2, 1, {6}}, {0, 2, {7}}};
    for (const auto& f : frames) {
        file = picture_test::cat(file, control(f.disposal, -1, 5));
        file = picture_test::cat(
            file, imageBlock(static_cast<int>(f.pixels.size()), 1, 0, {}, f.pixels, f.x));
    }
    file.push_back(0x3B);
    ASSERT_EQ(viewGif(m.p, m.write("d.gif", file)), kViewOk);
    EXPECT_EQ(screenRow(m, 3, 1, 0), (Bytes{1, 0, 7}));
}

// Each image stays for its delay (0 and 1 read as 10 hundredths) before the next; a
// looping file plays once more only when no key came, and the test host presses one.
TEST(GifViewer, AnimationHonoursDelaysAndLoopsUntilAKey) {
    for (bool looping : {false, true}) {
        Machine m;
        Bytes file = gifFile(1, 1, 0xF7, rampTable(256), looping ? kLoopForever : Bytes{});
        const int delays[] = {0, 50, 7};
        for (int i = 0; i < 3; ++i) {
            file = picture_test::cat(file, control(0, -1, delays[i]));
            file = picture_test::cat(file, imageBlock(1, 1, 0, {}, {static_cast<uint8_t>(i + 1)}));
        }
        file.push_back(0x3B);
        ASSERT_EQ(viewGif(m.p, m.write("a.gif", file)), kViewOk);
        EXPECT_EQ(screenRow(m, 1, 1, 0), Bytes{3}) << looping;
        EXPECT_DOUBLE_EQ(m.host.nowMs(), looping ? 670.0 : 600.0);
        EXPECT_EQ(m.host.waits, 1);
    }
}

// While the first image is drawn only Esc stops the view, as for a still picture; during an
// animation's delays any key does.
TEST(GifViewer, AnyKeyStopsAnAnimation) {
    Machine m;
    Bytes file = gifFile(8, 8, 0xF7, rampTable(256), {});
    for (int i = 0; i < 3; ++i) {
        file = picture_test::cat(file, control(0, -1, 10));
        file = picture_test::cat(file, imageBlock(8, 8, 0, {}, Bytes(64, i + 1)));
    }
    file.push_back(0x3B);
    m.write("k.gif", file);
    m.pc.keyboard().pushKey(0x1E61);  // 'a' while the first image is drawn: dropped
    ASSERT_EQ(viewGif(m.p, "k.gif"), kViewOk);
    EXPECT_EQ(screenRow(m, 8, 8, 7)[0], 3);
    Machine second;
    second.write("k.gif", file);
    second.host.keyAtMs = 50;
    ASSERT_EQ(viewGif(second.p, "k.gif"), kViewOk);
    EXPECT_EQ(screenRow(second, 8, 8, 7)[0], 1);  // the key came during the first delay
    EXPECT_EQ(second.host.waits, 0);
}

// The composition of files whose images bring colour tables of their own.

// A two-entry local table and the image flags that announce it.
constexpr uint8_t kTwoEntryTable = 0x80;
Bytes twoColours(uint32_t first, uint32_t second) {
    Bytes t;
    for (uint32_t c : {first, second})
        for (int shift : {16, 8, 0}) t.push_back(static_cast<uint8_t>(c >> shift));
    return t;
}

// The file as the export reads it: composed into an image in memory.
RgbImage exportedGif(Machine& m, const Bytes& file) {
    m.write("x.gif", file);
    ByteStream in;
    EXPECT_TRUE(in.open(m.p.currentDirectory + "x.gif"));
    PictureImage image(m.p);
    EXPECT_EQ(decodeGif(in, image), kViewOk);
    RgbImage out;
    EXPECT_TRUE(image.take(&out));
    return out;
}

std::vector<uint32_t> colours(const RgbImage& image) {
    std::vector<uint32_t> out;
    for (uint32_t p : image.pixels) out.push_back(p & 0xFFFFFF);
    return out;
}

// Two images side by side, each with its own table: the usual way of making a GIF of more
// than 256 colours. The second reaches past the logical screen and is cut there.
Bytes sideBySide() {
    Bytes file = gifFile(4, 1, 0, {}, {});
    file = cat(file, imageBlock(2, 1, kTwoEntryTable, twoColours(0x0A141E, 0x28323C), {0, 1}));
    file =
        cat(file, imageBlock(3, 1, kTwoEntryTable, twoColours(0xC8D2DC, 0xFAFBFC), {1, 0, 1}, 2));
    file.push_back(0x3B);
    return file;
}

TEST(GifTrueColour, ImagesWithTheirOwnTablesKeepTheirColoursClippedToTheScreen) {
    const std::vector<uint32_t> want = {0x0A141E, 0x28323C, 0xFAFBFC, 0xC8D2DC};
    Machine m;
    const RgbImage exported = exportedGif(m, sideBySide());
    EXPECT_EQ(exported.width, 4);
    EXPECT_EQ(exported.height, 1);
    EXPECT_EQ(colours(exported), want);

    // The viewer shows it the same in the 24-bit mode of its size.
    Machine viewer;
    const Result shown = viewGif(viewer.p, viewer.write("s.gif", sideBySide()));
    ASSERT_EQ(shown, kViewOk);
    EXPECT_EQ(shown.reason, "");
    EXPECT_EQ(viewer.mode(), 0x10F);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(viewer.pixel(158 + x, 99), want[x]) << x;
}

// Disposal to the background gives the global table's background colour, disposal to the
// previous picture gives back the earlier image's colours, and transparent pixels leave
// what is under them, whatever table each image brought.
TEST(GifTrueColour, DisposalAndTransparencyKeepEachImagesColours) {
    Bytes file = gifFile(3, 1, 0x80, twoColours(0x010203, 0x070809), {});
    file[11] = 1;  // the background colour
    const struct {
        int disposal, transparent, x;
        uint32_t first, second;
        Bytes pixels;
    } frames[] = {
        {1, -1, 0, 0x640000, 0x006400, {0, 0, 0}},
        {3, -1, 0, 0x0000C8, 0x0000C8, {0}},    // put back afterwards
        {2, -1, 1, 0x323232, 0x323232, {0}},    // cleared to the background afterwards
        {0, 0, 1, 0x090909, 0xC86432, {0, 1}},  // its first pixel transparent
    };
    for (const auto& f : frames) {
        file = cat(file, control(f.disposal, f.transparent, 5));
        file = cat(file, imageBlock(static_cast<int>(f.pixels.size()), 1, kTwoEntryTable,
                                    twoColours(f.first, f.second), f.pixels, f.x));
    }
    file.push_back(0x3B);
    Machine m;
    EXPECT_EQ(colours(exportedGif(m, file)), (std::vector<uint32_t>{0x640000, 0x070809, 0xC86432}));
}

// One palette shows a file whose tables hold the same colours; a card without a 24-bit mode
// of the picture's size shows the others through the last table loaded, and says so.
TEST(GifTrueColour, AModeOfOnePaletteWhereItShowsEveryColour) {
    const Bytes same = twoColours(0x102030, 0x405060);
    Bytes shared = gifFile(2, 1, 0, {}, {});
    shared = cat(shared, imageBlock(1, 1, kTwoEntryTable, same, {0}));
    shared = cat(shared, imageBlock(1, 1, kTwoEntryTable, same, {1}, 1));
    shared.push_back(0x3B);
    Machine m;
    ASSERT_EQ(viewGif(m.p, m.write("same.gif", shared)), kViewOk);
    EXPECT_EQ(m.mode(), 0x13);

    Machine small;
    auto& list = small.p.vesaModeList;
    for (uint16_t mode : {0x10F, 0x112, 0x115, 0x118, 0x11B})
        list.erase(std::remove(list.begin(), list.end(), mode), list.end());
    const Result shown = viewGif(small.p, small.write("s.gif", sideBySide()));
    ASSERT_EQ(shown, kViewOk);
    EXPECT_EQ(shown.reason, kColoursReducedNote);
    EXPECT_EQ(small.mode(), 0x13);
    EXPECT_EQ(small.pixel(160, 99), viaDac(0xFA, 0xFB, 0xFC));
}

// The browser says so in a notice once the picture was shown.
TEST(GifTrueColour, TheBrowserSaysThatColoursWereReduced) {
    Machine files;
    files.write("s.gif", sideBySide());
    test::KeyQueueHost host;
    Pc pc(host);
    Program p(pc);
    setUpMachine(p);
    p.currentDirectory = files.p.currentDirectory;
    std::erase_if(p.vesaModeList, [](uint16_t mode) {
        return findVesaMode(mode) != nullptr && findVesaMode(mode)->bits == 24;
    });
    host.keys = {0x3920};  // for the finished picture
    dispatchFile(p, "s.gif");
    ASSERT_FALSE(host.screensAtPause.empty());
    const std::string note = kColoursReducedNote;
    const int column = (80 - static_cast<int>(note.size())) / 2 + 1;
    EXPECT_EQ(test::textOf(host.screensAtPause.back(), column, 14, static_cast<int>(note.size())),
              note);
}

// Thousands of frames are composed one after another into the one screen, each with its
// own table, the earlier picture kept for the next: the last frame's colours win.
TEST(GifTrueColour, ThousandsOfFramesComposeIntoOneScreen) {
    constexpr int kFrames = 3000;
    Bytes file = gifFile(16, 16, 0, {}, kLoopForever);
    for (int i = 0; i < kFrames; ++i) {
        file = cat(file, control(3, -1, 0));
        const auto shade = static_cast<uint32_t>(i % 251);
        file = cat(file, imageBlock(16, 16, kTwoEntryTable, twoColours(shade << 16, shade),
                                    Bytes(256, static_cast<uint8_t>(i & 1))));
    }
    file = cat(file, imageBlock(1, 1, kTwoEntryTable, twoColours(0xABCDEF, 0), {0}, 15, 15));
    file.push_back(0x3B);
    Machine m;
    const RgbImage exported = exportedGif(m, file);
    ASSERT_EQ(exported.pixels.size(), 256u);
    // Every frame was put back afterwards, so the screen keeps the background.
    EXPECT_EQ(exported.at(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(exported.at(15, 15) & 0xFFFFFF, 0xABCDEFu);
}

}  // namespace
}  // namespace qv
