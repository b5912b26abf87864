/*
 * Writes PNG pictures through a streaming encoder into a file that replaces its target only on
 * commit, reads PNGs back into 0x00RRGGBB images with libpng's simplified API, and builds the JSON
 * screen dump. PngWriter keeps its state behind a pointer made by open(). The write calls then
 * feed exactly height rows, in RGB or palette form as open() chose, and close() finishes the
 * stream and commits the file. After a failed row, every later write and close returns false.
 */
#include "screen/screen_capture.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "dos/files.h"
#include "dos/replacing_file.h"
#include "machine/cp437.h"
#include "png/png_stream.h"

namespace qv {

namespace {

// Lowercase digits, so attributes and DAC colours appear as lowercase hex pairs.
const char kHex[] = "0123456789abcdef";

void appendHexByte(std::string* out, uint8_t v) {
    out->push_back(kHex[v >> 4]);
    out->push_back(kHex[v & 15]);
}

// Only the quote and the backslash are escaped; every other byte is copied as it is, so multi-byte
// UTF-8 passes through whole.
void appendJsonString(std::string* out, const std::string& utf8) {
    out->push_back('"');
    for (char c : utf8) {
        if (c == '"' || c == '\\') out->push_back('\\');
        out->push_back(c);
    }
    out->push_back('"');
}

}  // namespace

struct PngWriter::State {
    ReplacingFile file;
    PngStream stream;
    int width = 0;
    // Counts down from the height as bands go out; close() accepts only 0.
    int rowsLeft = 0;
    bool failed = false;
    // One packed row of scratch, reused for every row written.
    std::vector<uint8_t> row;
    std::vector<uint32_t> palette;  // empty for RGB pictures
    int bitDepth = 8;
};

PngWriter::PngWriter() = default;

// An unfinished picture is not left behind: its temporary file goes with the writer.
PngWriter::~PngWriter() = default;

bool PngWriter::open(const std::string& path, int width, int height) {
    return open(path, width, height, nullptr, 0);
}

bool PngWriter::open(const std::string& path, int width, int height, const uint32_t* palette,
                     int paletteSize) {
    if (width <= 0 || height <= 0 || paletteSize < 0 || paletteSize > 256) return false;
    // Each open starts from a fresh State, replacing any earlier one.
    s_ = std::make_unique<State>();
    if (!s_->file.open(path)) return false;
    s_->width = width;
    s_->rowsLeft = height;
    if (palette && paletteSize > 0) s_->palette.assign(palette, palette + paletteSize);
    // A palette of 1 to 16 colours gives 4 bits a pixel, 17 to 256 give 8, and no palette leaves
    // 8-bit RGB.
    s_->bitDepth = !s_->palette.empty() && paletteSize <= 16 ? 4 : 8;
    // RGB rows take 3 bytes a pixel; palette rows round bits up to bytes, so 641 pixels at 4 bits
    // take (2564 + 7) / 8 = 321 bytes.
    s_->row.resize(s_->palette.empty() ? static_cast<size_t>(width) * 3
                                       : (static_cast<size_t>(width) * s_->bitDepth + 7) / 8);
    if (!s_->stream.begin(s_->file.stream(), static_cast<uint32_t>(width),
                          static_cast<uint32_t>(height), s_->bitDepth, s_->palette.data(),
                          static_cast<int>(s_->palette.size())))
        return fail();
    return true;
}

int PngWriter::error() const {
    // Before any open there is no file, so the result is 0.
    return s_ ? s_->file.error() : 0;
}

// Marks the writer so that later writes and close refuse, and returns false for the caller to pass
// on.
bool PngWriter::fail() {
    s_->failed = true;
    return false;
}

namespace {

void packRgb(const uint32_t* src, int width, uint8_t* row) {
    for (int x = 0; x < width; ++x) {
        // Red, green and blue come from bits 16-23, 8-15 and 0-7; the top byte is dropped.
        row[x * 3] = static_cast<uint8_t>(src[x] >> 16);
        row[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
        row[x * 3 + 2] = static_cast<uint8_t>(src[x]);
    }
}

// Packs one row of palette indices at bitDepth 4 or 8; false when an index is past the
// palette.
bool packIndices(const uint32_t* src, int width, uint32_t colors, int bitDepth, uint8_t* row) {
    uint32_t largest = 0;
    if (bitDepth == 8) {
        for (int x = 0; x < width; ++x) {
            largest |= src[x];
            row[x] = static_cast<uint8_t>(src[x]);
        }
    } else {
        // Two pixels a byte, the left one in the high nibble; an odd width leaves the last byte
        // with one pixel high and zeros below.
        for (int x = 0; x + 1 < width; x += 2) {
            largest |= src[x] | src[x + 1];
            row[x / 2] = static_cast<uint8_t>(src[x] << 4 | src[x + 1]);
        }
        if (width % 2) {
            largest |= src[width - 1];
            row[width / 2] = static_cast<uint8_t>(src[width - 1] << 4);
        }
    }
    // No index exceeds the or of them all: an or below the palette size clears the row.
    if (largest < colors) return true;
    // Only when the or reaches the palette size is each index checked: with 5 colours, indices 1
    // and 4 or to 5, fall to this scan, and pass.
    for (int x = 0; x < width; ++x)
        if (src[x] >= colors) return false;
    return true;
}

}  // namespace

bool PngWriter::writeRows(const uint32_t* pixels, int rows) {
    // Refuses palette pictures, bands taller than the rows left, and any call after a failure,
    // before a row is packed.
    if (!s_ || s_->failed || rows > s_->rowsLeft || !s_->palette.empty()) return false;
    uint8_t* row = s_->row.data();
    for (int y = 0; y < rows; ++y) {
        packRgb(pixels + static_cast<size_t>(y) * s_->width, s_->width, row);
        if (!s_->stream.addRow(row)) return fail();
    }
    // The count drops only once every row of the band has gone to the stream.
    s_->rowsLeft -= rows;
    return true;
}

bool PngWriter::writeIndexRows(const uint32_t* indices, int rows) {
    if (!s_ || s_->failed || rows > s_->rowsLeft || s_->palette.empty()) return false;
    uint8_t* row = s_->row.data();
    const auto colors = static_cast<uint32_t>(s_->palette.size());
    for (int y = 0; y < rows; ++y) {
        const uint32_t* src = indices + static_cast<size_t>(y) * s_->width;
        if (!packIndices(src, s_->width, colors, s_->bitDepth, row)) return fail();
        if (!s_->stream.addRow(row)) return fail();
    }
    s_->rowsLeft -= rows;
    return true;
}

bool PngWriter::writePackedRows(const uint8_t* packed, int rows) {
    if (!s_ || s_->failed || rows > s_->rowsLeft || s_->palette.empty()) return false;
    // Rows go to the stream as given, rowBytes() apart, with no index check.
    for (int y = 0; y < rows; ++y)
        if (!s_->stream.addRow(packed + static_cast<size_t>(y) * s_->row.size())) return fail();
    s_->rowsLeft -= rows;
    return true;
}

size_t PngWriter::rowBytes() const {
    return s_ ? s_->row.size() : 0;
}

bool PngWriter::close() {
    // An incomplete or failed picture never reaches commit, so the target file is not replaced.
    if (!s_ || s_->failed || s_->rowsLeft != 0) return false;
    if (!s_->stream.finish()) return fail();
    return s_->file.commit();
}

bool writePng(const RgbImage& image, const std::string& path) {
    PngWriter writer;
    // The whole image is written as a single band.
    return writer.open(path, image.width, image.height) &&
           writer.writeRows(image.pixels.data(), image.height) && writer.close();
}

bool readPng(const std::string& path, RgbImage* image) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // libpng converts whatever the file holds into 8-bit RGB, 3 bytes a pixel.
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
    // A row stride of 0 means rows follow one another with no padding.
    if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    image->width = static_cast<int>(img.width);
    image->height = static_cast<int>(img.height);
    image->pixels.resize(static_cast<size_t>(image->width) * image->height);
    for (size_t i = 0; i < image->pixels.size(); ++i)
        image->pixels[i] =
            (static_cast<uint32_t>(rgb[i * 3]) << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2];
    return true;
}

std::string screenDumpJson(const Video& v) {
    std::string out = "{\"mode\": " + std::to_string(v.mode());
    const bool text = v.isText();
    // Graphics modes dump no text rows, though cols and rows still report the video's text size.
    const int cols = text ? v.textColumns() : 0;
    const int rows = text ? v.textRows() : 0;
    out += ", \"cols\": " + std::to_string(v.textColumns()) +
           ", \"rows\": " + std::to_string(v.textRows());
    std::string textRows = "[", attrRows = "[";
    // Each cell is a character byte and an attribute byte; cell numbers wrap at the end of text
    // memory.
    const uint32_t cells = Video::kTextMemoryBytes / 2;
    for (int r = 0; r < rows; ++r) {
        std::string chars, attrs;
        for (int c = 0; c < cols; ++c) {
            uint32_t cell =
                (v.startAddress() + static_cast<uint32_t>(r) * v.lineOffset() + c) % cells;
            chars.push_back(static_cast<char>(v.textMemory()[cell * 2]));
            appendHexByte(&attrs, v.textMemory()[cell * 2 + 1]);
        }
        if (r) {
            textRows += ", ";
            attrRows += ", ";
        }
        // Characters go out as UTF-8 from code page 437; attributes as two hex digits a cell, so
        // an 80-column row gives a 160-character string.
        appendJsonString(&textRows, cp437ToUtf8(chars));
        appendJsonString(&attrRows, attrs);
    }
    out += ", \"text\": " + textRows + "], \"attr\": " + attrRows + "], \"dac\": [";
    for (int i = 0; i < 256; ++i) {
        if (i) out += ", ";
        out += '"';
        // Every one of the 256 DAC entries becomes six hex digits, each component widened by
        // dacTo8.
        for (int k = 0; k < 3; ++k) appendHexByte(&out, dacTo8(v.dac()[i * 3 + k]));
        out += '"';
    }
    out += std::string("], \"blink\": ") + (v.blink() ? "true" : "false") + "}\n";
    return out;
}

bool writeScreenDump(const Video& video, const std::string& path) {
    // The dump is built whole, then written in one call.
    std::string json = screenDumpJson(video);
    return writeFileAtomically(path, json.data(), json.size());
}

bool writeScreenPng(const Video& video, uint64_t frameCount, const std::string& path) {
    RgbImage image;
    renderScreen(video, frameCount, &image);
    return writePng(image, path);
}

}  // namespace qv
