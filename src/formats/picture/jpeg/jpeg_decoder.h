// The JPEG decoder, through the system's JPEG library: grey pictures as palette pictures
// over a grey ramp, colour ones as 24-bit rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/byte_stream.h"
#include "formats/picture/picture_sink.h"
#include "formats/view_result.h"

namespace qv {

// Reads the picture from the start of the stream into the sink; kViewOk (also when the
// sink stopped it), kViewReadFailed with the library's words in reason, or
// kViewModeNotSupported when the sink refuses it.
Result decodeJpeg(ByteStream& in, PictureSink& sink);

// True when the bytes start with a JPEG start-of-image marker and the marker after it.
bool hasJpegSignature(const uint8_t* head, size_t count);

}  // namespace qv
