#include "formats/picture/png/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "formats/picture/pixel_rows.h"
#include "formats/view_result.h"

namespace qv {

namespace {

using Outcome = LibraryOutcome;

// The library's words go to the decoder's reason.
[[noreturn]] void errorExit(png_structp png, png_const_charp message) {
    if (auto* reason = static_cast<std::string*>(png_get_error_ptr(png))) *reason = message;
    png_longjmp(png, 1);
}
// Warnings never reach standard error.
void ignoreWarning(png_structp, png_const_charp) {}

void readFromStream(png_structp png, png_bytep data, size_t length) {
    auto* in = static_cast<ByteStream*>(png_get_io_ptr(png));
    if (in->read(data, length) != length) png_error(png, "the file ends early");
}

// Composites a colour over black with the given alpha, rounded to nearest.
uint8_t overBlack(unsigned value, unsigned alpha) {
    return static_cast<uint8_t>((value * alpha + 127) / 255);
}

// How the library hands out the rows: one byte a pixel (palette entries or grey levels)
// for the 256-colour modes, else blue, green, red, or red, green, blue, alpha.
struct Layout {
    bool palette = false;
    bool alpha = false;            // direct colour with an alpha channel to composite
    std::vector<uint8_t> colours;  // the palette picture's entries, over black
};

// Sets up the library's transformations and the palette and fills in the row layout.
void prepare(png_structp png, png_infop info, Layout& layout) {
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        layout.palette = true;
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        png_color_16p unused = nullptr;
        if (hasTrns) png_get_tRNS(png, info, &alpha, &alphaCount, &unused);
        layout.colours.assign(768, 0);
        for (int i = 0; i < count && i < 256; ++i) {
            const unsigned a = i < alphaCount ? alpha[i] : 255;
            layout.colours[3 * i] = overBlack(entries[i].red, a);
            layout.colours[3 * i + 1] = overBlack(entries[i].green, a);
            layout.colours[3 * i + 2] = overBlack(entries[i].blue, a);
        }
        if (depth < 8) png_set_packing(png);
    } else if (colourType == PNG_COLOR_TYPE_GRAY && depth <= 8) {
        layout.palette = true;
        layout.colours.assign(greyRampPalette(), greyRampPalette() + 768);
        if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (hasTrns) {
            // The one transparent grey level shows black.
            png_bytep unused = nullptr;
            int count = 0;
            png_color_16p grey = nullptr;
            png_get_tRNS(png, info, &unused, &count, &grey);
            const unsigned level = grey->gray * 255u / ((1u << depth) - 1u);
            if (level < 256) {
                layout.colours[3 * level] = layout.colours[3 * level + 1] =
                    layout.colours[3 * level + 2] = 0;
            }
        }
    } else {
        png_set_strip_16(png);
        if (hasTrns) png_set_tRNS_to_alpha(png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
            png_set_gray_to_rgb(png);
        }
        layout.alpha = hasTrns || (colourType & PNG_COLOR_MASK_ALPHA) != 0;
        // Without alpha the rows come out as the 24-bit modes take them.
        if (!layout.alpha) png_set_bgr(png);
    }
}

// Red, green, blue, alpha to the blue, green, red of the 24-bit modes, over black.
void toBlueGreenRed(const uint8_t* rgba, int count, uint8_t* out) {
    for (int i = 0; i < count; ++i, rgba += 4, out += 3) {
        out[0] = overBlack(rgba[2], rgba[3]);
        out[1] = overBlack(rgba[1], rgba[3]);
        out[2] = overBlack(rgba[0], rgba[3]);
    }
}

// Decodes and draws. Holds no object with a destructor, so that the library's error exit
// may jump back into it; the buffers are the caller's.
Outcome decodeAndDraw(png_structp png, png_infop info, PictureSink& sink, Layout& layout,
                      std::vector<uint8_t>& image, std::vector<uint8_t>& row) {
    if (setjmp(png_jmpbuf(png)) != 0) return Outcome::LibraryError;
    png_read_info(png, info);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    prepare(png, info, layout);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t stride = png_get_rowbytes(png, info);
    if (sink.open(width, height, layout.palette ? kPixelPalette : kPixelDirect24) != kViewOk) {
        return Outcome::NoMode;
    }
    if (layout.palette) sink.setPalette(layout.colours.data(), 256);
    // An interlaced picture is gathered whole, each pass drawn over the one before as its
    // rows arrive; other pictures need one row at a time.
    image.assign(passes > 1 ? stride * static_cast<size_t>(height) : stride, 0);
    row.resize(static_cast<size_t>(width) * 3 + 1);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            uint8_t* stored = image.data() + (passes > 1 ? stride * static_cast<size_t>(y) : 0);
            png_read_row(png, stored, nullptr);
            if (!layout.alpha) {
                sink.putRow(stored, width, 0, y);
            } else {
                toBlueGreenRed(stored, width, row.data());
                sink.putRow(row.data(), width, 0, y);
            }
            if (sink.stopRequested(false)) return Outcome::Stopped;
        }
    }
    png_read_end(png, nullptr);
    return Outcome::Shown;
}

}  // namespace

bool hasPngSignature(const uint8_t* bytes, size_t count) {
    return count >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

Result decodePng(ByteStream& in, PictureSink& sink) {
    uint8_t signature[8];
    if (in.read(signature, 8) != 8 || !hasPngSignature(signature, 8))
        return {kViewReadFailed, "no PNG signature"};
    std::string reason;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, errorExit, ignoreWarning);
    if (!png) return kViewOutOfMemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return kViewOutOfMemory;
    }
    png_set_read_fn(png, &in, readFromStream);
    png_set_sig_bytes(png, 8);
    // Only the chunks that make the picture are read (the library always reads the header,
    // palette, transparency and image data). Text, colour profiles and the rest are passed
    // over as they stream by: the library would set aside whatever length such a chunk
    // claims before reading it, gigabytes from a file of a few bytes.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    Layout layout;
    std::vector<uint8_t> image, row;
    const Outcome outcome = decodeAndDraw(png, info, sink, layout, image, row);
    sink.finish();
    png_destroy_read_struct(&png, &info, nullptr);
    return {resultOf(outcome), reason};
}

}  // namespace qv
