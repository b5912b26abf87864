#include "platform/screen_capture.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/cp437.h"

namespace qv {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

const char kHex[] = "0123456789abcdef";

void appendHexByte(std::string* out, uint8_t v) {
    out->push_back(kHex[v >> 4]);
    out->push_back(kHex[v & 15]);
}

void appendJsonString(std::string* out, const std::string& utf8) {
    out->push_back('"');
    for (char c : utf8) {
        if (c == '"' || c == '\\') out->push_back('\\');
        out->push_back(c);
    }
    out->push_back('"');
}

}  // namespace

bool writePng(const RgbImage& image, const std::string& path) {
    FilePtr f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f.get());
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.at(x, y);
            row[x * 3] = static_cast<uint8_t>(p >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(f.get()) == 0;
}

bool readPng(const std::string& path, RgbImage* image) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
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
    const int cols = text ? v.textColumns() : 0;
    const int rows = text ? v.textRows() : 0;
    out += ", \"cols\": " + std::to_string(v.textColumns()) +
           ", \"rows\": " + std::to_string(v.textRows());
    std::string textRows = "[", attrRows = "[";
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
        appendJsonString(&textRows, cp437ToUtf8(chars));
        appendJsonString(&attrRows, attrs);
    }
    out += ", \"text\": " + textRows + "], \"attr\": " + attrRows + "], \"dac\": [";
    for (int i = 0; i < 256; ++i) {
        if (i) out += ", ";
        out += '"';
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
    return std::fwrite(json.data(), 1, json.size(), f.get()) == json.size();
}

bool writeScreenPng(const Video& video, uint64_t frameCount, const std::string& path) {
    RgbImage image;
    renderScreen(video, frameCount, &image);
    return writePng(image, path);
}

}  // namespace qv
