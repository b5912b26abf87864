/*
 * Writes the rendered screen as PNG, reads PNG files back into packed pixels, and builds the JSON
 * text dump of the video state. PngWriter streams a picture: open writes the header, writeRows
 * turns 0x00RRGGBB words into RGB bytes, and close finishes and checks the file. Errors inside
 * libpng jump back to the setjmp of the running call, which marks the writer failed so every later
 * call returns false.
 */
#include "platform/screen_capture.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/cp437.h"

namespace qv {

namespace {

// Lets unique_ptr close the file on every return path.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

const char kHex[] = "0123456789abcdef";

// Two lowercase hex digits, high nibble first: 0xA5 gives "a5".
void appendHexByte(std::string* out, uint8_t v) {
    out->push_back(kHex[v >> 4]);
    out->push_back(kHex[v & 15]);
}

// Only quotes and backslashes get a backslash; every other byte is copied as it is.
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
    FilePtr file;
    std::string path;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0;
    // Rows still owed; close succeeds only when this reaches zero.
    int rowsLeft = 0;
    bool failed = false;
    // Set by close, so the destructor leaves a closed file alone.
    bool finished = false;
    std::vector<uint8_t> row;
};

PngWriter::PngWriter() = default;

// A writer never closed frees libpng's structures, then closes and deletes its file.
PngWriter::~PngWriter() {
    if (s_ && !s_->finished) {
        if (s_->png) png_destroy_write_struct(&s_->png, &s_->info);
        if (!s_->file) return;
        s_->file.reset();
        std::remove(s_->path.c_str());  // an unfinished picture is not left behind
    }
}

bool PngWriter::open(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    s_ = std::make_unique<State>();
    s_->path = path;
    s_->file.reset(std::fopen(path.c_str(), "wb"));
    if (!s_->file) return false;
    s_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!s_->png) return false;
    s_->info = png_create_info_struct(s_->png);
    // libpng errors raised by the header calls below land here and return through fail().
    if (!s_->info || setjmp(png_jmpbuf(s_->png))) return fail();
    s_->width = width;
    s_->rowsLeft = height;
    // Three bytes per pixel: width 640 gives a 1920-byte row.
    s_->row.resize(static_cast<size_t>(width) * 3);
    png_set_user_limits(s_->png, 0x7fffffff, 0x7fffffff);
    png_init_io(s_->png, s_->file.get());
    // Level 1 favours speed over file size.
    png_set_compression_level(s_->png, 1);
    png_set_IHDR(s_->png, s_->info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s_->png, s_->info);
    return true;
}

bool PngWriter::fail() {
    s_->failed = true;
    return false;
}

// pixels holds rows × width words, row after row; asking for more rows than remain is refused.
bool PngWriter::writeRows(const uint32_t* pixels, int rows) {
    if (!s_ || !s_->png || s_->failed || rows > s_->rowsLeft) return false;
    if (setjmp(png_jmpbuf(s_->png))) return fail();
    uint8_t* row = s_->row.data();
    for (int y = 0; y < rows; ++y) {
        const uint32_t* src = pixels + static_cast<size_t>(y) * s_->width;
        for (int x = 0; x < s_->width; ++x) {
            // 0x00123456 becomes the bytes 12 34 56.
            row[x * 3] = static_cast<uint8_t>(src[x] >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(src[x]);
        }
        png_write_row(s_->png, row);
    }
    s_->rowsLeft -= rows;
    return true;
}

bool PngWriter::close() {
    if (!s_ || !s_->png || s_->failed || s_->rowsLeft != 0) return false;
    if (setjmp(png_jmpbuf(s_->png))) return fail();
    png_write_end(s_->png, nullptr);
    png_destroy_write_struct(&s_->png, &s_->info);
    s_->png = nullptr;
    // Taken from the unique_ptr so that flush and close results can be checked; a failure of
    // either deletes the file.
    std::FILE* f = s_->file.release();
    bool ok = std::fflush(f) == 0;
    // fclose runs before the && so the file is closed even after a failed flush.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::remove(s_->path.c_str());
    // Set even on failure, since the file is already closed or removed.
    s_->finished = true;
    return ok;
}

// Any step failing stops the chain; the writer's destructor then deletes the partial file.
bool writePng(const RgbImage& image, const std::string& path) {
    PngWriter writer;
    return writer.open(path, image.width, image.height) &&
           writer.writeRows(image.pixels.data(), image.height) && writer.close();
}

bool readPng(const std::string& path, RgbImage* image) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
    // With the format set to RGB first, this is width × height × 3 bytes in packed rows.
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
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
    // In graphics modes cols and rows are zero, so the text and attr arrays stay empty while the
    // sizes are still reported.
    const int cols = text ? v.textColumns() : 0;
    const int rows = text ? v.textRows() : 0;
    out += ", \"cols\": " + std::to_string(v.textColumns()) +
           ", \"rows\": " + std::to_string(v.textRows());
    std::string textRows = "[", attrRows = "[";
    const uint32_t cells = Video::kTextMemoryBytes / 2;
    for (int r = 0; r < rows; ++r) {
        std::string chars, attrs;
        for (int c = 0; c < cols; ++c) {
            // Start address plus row × line offset plus column, wrapped at the cell count; offset
            // 0, line offset 80, row 2, column 5 gives cell 165, character byte 330 and attribute
            // byte 331.
            uint32_t cell =
                (v.startAddress() + static_cast<uint32_t>(r) * v.lineOffset() + c) % cells;
            chars.push_back(static_cast<char>(v.textMemory()[cell * 2]));
            appendHexByte(&attrs, v.textMemory()[cell * 2 + 1]);
        }
        if (r) {
            textRows += ", ";
            attrRows += ", ";
        }
        // Characters go from code page 437 to UTF-8 before quoting; attributes are two hex digits
        // per cell.
        appendJsonString(&textRows, cp437ToUtf8(chars));
        appendJsonString(&attrRows, attrs);
    }
    out += ", \"text\": " + textRows + "], \"attr\": " + attrRows + "], \"dac\": [";
    for (int i = 0; i < 256; ++i) {
        if (i) out += ", ";
        out += '"';
        // Each of the 256 entries is "rrggbb", 6-bit values scaled by dacTo8: 63 becomes 255.
        for (int k = 0; k < 3; ++k) appendHexByte(&out, dacTo8(v.dac()[i * 3 + k]));
        out += '"';
    }
    out += std::string("], \"blink\": ") + (v.blink() ? "true" : "false") + "}\n";
    return out;
}

bool writeScreenDump(const Video& video, const std::string& path) {
    FilePtr f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    std::string json = screenDumpJson(video);
    // A short write returns false; the file is closed by FilePtr either way.
    return std::fwrite(json.data(), 1, json.size(), f.get()) == json.size();
}

bool writeScreenPng(const Video& video, uint64_t frameCount, const std::string& path) {
    RgbImage image;
    // frameCount sets the blink phase of the rendered text.
    renderScreen(video, frameCount, &image);
    return writePng(image, path);
}

}  // namespace qv
