#include "formats/picture/jpeg/jpeg_decoder.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>

#include "formats/picture/jpeg/jpeg_source.h"
#include "formats/picture/pixel_rows.h"
#include "formats/view_result.h"

namespace qv {

namespace {

// The library's standard error manager, except that a fatal error returns to the viewer
// with the library's reason instead of ending the program, and that nothing, warnings
// included, is written to standard error.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf returnPath;
    char reason[JMSG_LENGTH_MAX];
};

[[noreturn]] void errorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->reason);
    std::longjmp(errors->returnPath, 1);
}

void dropMessage(j_common_ptr) {}

// Rows asked of the library at a time: it then upsamples and converts whole row groups in
// one call instead of handing them out row by row.
constexpr JDIMENSION kRowsPerRead = 16;

// The most the library may hold for one picture: the coefficients of a progressive picture
// of the largest size the viewers accept, with room to spare. A picture that needs more
// ends with the library's error.
constexpr long kMaxLibraryBytes = 256L << 20;

using Outcome = LibraryOutcome;

// Decodes and draws the picture. Holds no object with a destructor, so that the library's
// error exit may jump back into it.
Outcome decodeAndDraw(ByteStream& in, PictureSink& sink, jpeg_decompress_struct& cinfo,
                      JpegErrorManager& errors) {
    if (setjmp(errors.returnPath) != 0) return Outcome::LibraryError;
    jpeg_create_decompress(&cinfo);
    jpegStreamSource(&cinfo, &in);
    jpeg_read_header(&cinfo, TRUE);
    // The direct-colour modes take blue, green, red.
    if (cinfo.out_color_space == JCS_RGB) cinfo.out_color_space = JCS_EXT_BGR;
    // The sink sees the size before the library starts: a progressive picture's start
    // allocates coefficients for the whole of it, which a picture the sink refuses (one of
    // 65,535 x 65,535 pixels) must never cost.
    jpeg_calc_output_dimensions(&cinfo);
    const auto type = static_cast<PixelType>(cinfo.output_components * 8);
    if (sink.open(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                  type) != kViewOk) {
        return Outcome::NoMode;
    }
    cinfo.mem->max_memory_to_use = kMaxLibraryBytes;
    jpeg_start_decompress(&cinfo);

    const JDIMENSION stride = cinfo.output_width * static_cast<JDIMENSION>(cinfo.output_components);
    JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                   JPOOL_IMAGE, stride, kRowsPerRead);
    // Grey pictures meet a grey ramp rather than whatever palette the mode left.
    if (type == kPixelPalette) sink.setPalette(greyRampPalette(), 256);

    while (cinfo.output_scanline < cinfo.output_height) {
        const int first = static_cast<int>(cinfo.output_scanline);
        const JDIMENSION got = jpeg_read_scanlines(&cinfo, buffer, kRowsPerRead);
        for (JDIMENSION i = 0; i < got; ++i) {
            sink.putRow(buffer[i], static_cast<int>(cinfo.output_width), 0,
                        first + static_cast<int>(i));
            if (sink.stopRequested(false)) return Outcome::Stopped;
        }
    }
    jpeg_finish_decompress(&cinfo);
    return Outcome::Shown;
}

}  // namespace

Result decodeJpeg(ByteStream& in, PictureSink& sink) {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = errorExit;
    errors.pub.output_message = dropMessage;
    const Outcome outcome = decodeAndDraw(in, sink, cinfo, errors);
    sink.finish();
    // Releases everything the library holds, on every path.
    jpeg_destroy_decompress(&cinfo);
    if (outcome == Outcome::LibraryError) return {resultOf(outcome), errors.reason};
    return resultOf(outcome);
}

bool hasJpegSignature(const uint8_t* head, size_t count) {
    return count >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

}  // namespace qv
