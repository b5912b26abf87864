// Drivers of the decoders on their own, straight from memory: no file, screen, keyboard or
// dispatcher in the way, so each input costs microseconds. The whole-file picture decoders
// get the input as a file's bytes and hand their rows to a sink that checks every row lies
// inside the picture they announced. The row decoders get a shape from the input's first
// bytes (the row width, the coding) and the rest as coded data; every row a picture of that
// shape could have is asked for.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bgi/bgi.h"
#include "drivers.h"
#include "formats/byte_stream.h"
#include "formats/format_table.h"
#include "formats/picture/bmp/bmp_reader.h"
#include "formats/picture/gif/gif_decoder.h"
#include "formats/picture/pcx/pcx_reader.h"
#include "formats/rip/rip_interpreter.h"
#include "formats/text/adf_decoder.h"
#include "formats/text/buffer_target.h"
#include "formats/text/idf_decoder.h"
#include "formats/text/text_art.h"
#include "formats/text/text_canvas.h"
#include "formats/text/tnd_decoder.h"
#include "formats/text/xbin_decoder.h"
#include "fuzz_rig.h"
#include "screen/picture_modes.h"

namespace qv::fuzz {

namespace {

constexpr int kMaxWidth = 2048;
constexpr int kMaxRows = 1024;

int widthFrom(const uint8_t* data) {
    return 1 + (data[0] | data[1] << 8) % kMaxWidth;
}

// Every row, whatever the status says: a decoder must keep answering safely after an error.
void readAllRows(RowReader& reader, int width, int bytesPerPixel) {
    std::vector<uint8_t> row(static_cast<size_t>(width) * bytesPerPixel + 8);
    reader.start();
    for (int y = 0; y < kMaxRows; ++y) reader.readRow(row.data(), width);
    reader.finish();
}

// A sink that refuses what the program's sinks refuse (a pixel type no mode shows, more
// pixels than a picture may keep), and stops the run when a row falls outside the picture or the
// pixel type given.
class CheckingSink : public PictureSink {
  public:
    int open(int width, int height, PixelType type) override {
        if (type != kPixelPalette && type != kPixelDirect15 && type != kPixelDirect16 &&
            type != kPixelDirect24)
            return kViewModeNotSupported;
        // The program's sinks keep up to kLargestScaledPixels; pictures past a sixteenth of
        // that are refused here, so that each input costs milliseconds, not seconds.
        if (uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0)) >
            kLargestScaledPixels / 16)
            return kViewOutOfMemory;
        width_ = width, height_ = height;
        bytes_ = pixelBytes(type);
        return kViewOk;
    }
    void setPalette(const uint8_t* rgb, int count) override {
        const int n = count == 0 ? 256 : count;
        if (n < 0 || n > 256) std::abort();
        for (int i = 0; i < 3 * n; ++i) sum_ += rgb[i];
    }
    void putRow(const uint8_t* pixels, int count, int x, int y) override {
        if (width_ < 0 || x < 0 || y < 0 || y >= height_ || count < 0 || x + count > width_)
            std::abort();
        for (int i = 0; i < count * bytes_; ++i) sum_ += pixels[i];
    }
    void finish() override {}
    bool stopRequested(bool) override { return false; }
    bool pauseStops(int) override { return false; }
    bool replayStops() override { return true; }

  private:
    int width_ = -1, height_ = 0, bytes_ = 1;
    unsigned sum_ = 0;  // every byte handed over is read, so that a read past a row shows
};

// The picture decoder of the table's row of that name.
int decodeFromMemory(const char* format, const uint8_t* data, size_t size) {
    ByteStream in;
    in.openMemory(data, size);
    CheckingSink sink;
    formatNamed(format)->decodePicture(in, sink);
    return 0;
}

}  // namespace

int fuzzGifRows(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    ByteStream in;
    in.openMemory(data + 3, size - 3);
    const int width = widthFrom(data);
    GifDecoder decoder(in, data[2], width);  // any code size: bad ones must be refused
    readAllRows(decoder, width, 1);
    return 0;
}

// The depths and codings the viewer hands to the reader.
int fuzzBmpRows(const uint8_t* data, size_t size) {
    static const uint16_t kDepths[] = {1, 4, 8, 16, 24, 32};
    if (size < 4) return 0;
    ByteStream in;
    in.openMemory(data + 4, size - 4);
    const int width = widthFrom(data);
    BmpRowReader reader(in, data[2] % 4, kDepths[data[3] % 6]);
    readAllRows(reader, width, 4);
    return 0;
}

int fuzzPcxRows(const uint8_t* data, size_t size) {
    if (size < PCXHEADER::kBytes) return 0;
    const PCXHEADER header = pcxHeaderFrom(data);
    // The reader starts its rows after the header.
    ByteStream in;
    in.openMemory(data, size);
    // The depths the viewer hands to the reader: 1, 2 or 4 bits in planes that fill at
    // most a byte, 8 bits in one or three planes.
    const int bits = header.bits(), planes = header.planes();
    if (planes < 1) return 0;
    const bool packed = (bits == 1 || bits == 2 || bits == 4) && bits * planes <= 8;
    if (!packed && !(bits == 8 && (planes == 1 || planes == 3))) return 0;
    const int width = std::min<int>(header.width(), kMaxWidth);
    if (width < 1) return 0;
    PcxRowReader reader(in, header);
    readAllRows(reader, width, (bits * planes + 7) / 8);
    return 0;
}

// The text interpreter from memory onto a canvas of the file's width, with the set of
// codes the input's first byte picks (as --codes would), as the export reads a file.
int fuzzTextCanvas(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    ByteStream in;
    in.openMemory(data + 1, size - 1);
    ByteReader reader(in);
    // The first byte chooses the set of codes read beside ANSI's, as --codes would.
    const TextArt art = prepareTextArt(reader, TextCodes::Ansi, 0,
                                       static_cast<TextCodes>(data[0] % kTextCodesCount));
    TextCanvas canvas(art.width);
    BufferTarget<TextCanvas> target(canvas);
    AnsiInterpreter<BufferTarget<TextCanvas>> interpreter(reader, target, art.width, art.codes);
    interpreter.run();
    std::vector<uint8_t> lines(canvas.lineBytes() * 4);
    const uint32_t count = target.lineCount();
    if (count > 0) canvas.copyLines(count - 1, 1, lines.data());
    return 0;
}

// The RIPscrip interpreter from memory onto the graphics screen, with no pauses and nothing
// to stop it, as the export draws.
int fuzzRipDrawing(const uint8_t* data, size_t size) {
    class NoPacing : public RipPacing {
      public:
        void pauseMs(double) override {}
        bool escapePressed() override { return false; }
    };
    static StartedMachine machine;
    const std::vector<uint8_t> bytes(data, data + size);
    RipMemoryInput input(bytes);
    Bgi bgi(machine.pc.video());
    int driver = bgi::EGA, mode = bgi::EGAHI;
    bgi.initgraph(&driver, &mode, "");
    NoPacing pacing;
    RipInterpreter interpreter(bgi, input, pacing, machine.p.ripColor, 0);
    interpreter.setIconDirectories({scratchDirectory()});
    interpreter.run();
    bgi.closegraph();
    return 0;
}

// TundraDraw takes its width from a record: here from the input's first byte, so that
// every width is tried.
int fuzzTnd(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    CellPicture pic;
    std::string error;
    decodeTnd(data + 1, size - 1, 1 + data[0], &pic, &error);
    return 0;
}

// The decoder the format table's row of that name gives, as the viewer and the export run it
// on a file's bytes: a picture into the checking sink, cells through the row's reader (the
// record at the end taken apart first), text onto a canvas in the row's codes.
int fuzzFormat(const char* name, const uint8_t* data, size_t size) {
    const FileFormat& row = *formatNamed(name);
    if (row.decodePicture != nullptr) return decodeFromMemory(name, data, size);
    if (row.decodeCells != nullptr) {
        CellPicture picture;
        decodeCellFile(row, data, size, &picture);
    }
    return 0;
}

}  // namespace qv::fuzz
