// A libjpeg data source that reads from a ByteStream, in the manner of the library's
// standard stdio source: blocks of 64 KB, and a fake end-of-image marker (with a warning)
// when the file ends early.
#pragma once

#include <jpeglib.h>

#include <cstdio>

#include "formats/byte_stream.h"

namespace qv {

// Installs the source on the decompression object; its memory comes from the library's
// permanent pool and is released by jpeg_destroy_decompress.
void jpegStreamSource(j_decompress_ptr cinfo, ByteStream* in);

}  // namespace qv
