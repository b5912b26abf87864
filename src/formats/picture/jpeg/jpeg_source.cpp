/*
 * Feeds the JPEG library from a ByteStream. jpegStreamSource allocates the source and its 64 KB
 * buffer from the library's permanent pool and hooks in the callbacks. The library then pulls data
 * through fillInputBuffer and skipInputData whenever its buffer runs dry. The startOfFile flag is
 * set on install and by initSource and cleared by the first block read, which tells an empty file
 * apart from one that ends early.
 */
#include "formats/picture/jpeg/jpeg_source.h"

#include <jerror.h>

namespace qv {

namespace {

constexpr size_t kSourceBufferBytes = 64 * 1024;
// Fed in place of data once the stream ends, so the decoder meets an end-of-image marker and
// finishes rather than asking for more.
const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

struct StreamSource {
    jpeg_source_mgr pub;
    ByteStream* in;
    JOCTET* buffer;
    bool startOfFile;
};

void initSource(j_decompress_ptr cinfo) {
    reinterpret_cast<StreamSource*>(cinfo->src)->startOfFile = true;
}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<StreamSource*>(cinfo->src);
    size_t n = src->in->read(src->buffer, kSourceBufferBytes);
    if (n == 0) {
        // Nothing was read before any block, so the error manager's exit ends the decode; a stream
        // that ends later gets only a warning and the fake marker.
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->pub.next_input_byte = kFakeEndOfImage;
        src->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    src->startOfFile = false;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
    auto* src = reinterpret_cast<StreamSource*>(cinfo->src);
    if (count <= 0) return;
    // At end of file each refill yields only the two fake bytes, so a skip past the end uses them
    // up again and again until count is spent.
    while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

}  // namespace

void jpegStreamSource(j_decompress_ptr cinfo, ByteStream* in) {
    auto* common = reinterpret_cast<j_common_ptr>(cinfo);
    auto* src = static_cast<StreamSource*>(
        (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(StreamSource)));
    src->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, kSourceBufferBytes));
    src->in = in;
    src->startOfFile = true;
    src->pub.init_source = initSource;
    src->pub.fill_input_buffer = fillInputBuffer;
    src->pub.skip_input_data = skipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = termSource;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    cinfo->src = &src->pub;
}

}  // namespace qv
