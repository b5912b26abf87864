// The PNG decoder, through the system's PNG library. Palette and grey pictures of up to 8
// bits are palette pictures, the rest 24-bit rows with 16-bit channels cut to their high
// byte; transparency is composited over black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/byte_stream.h"
#include "formats/picture/picture_sink.h"
#include "formats/view_result.h"

namespace qv {

// Reads the picture from the start of the stream into the sink; kViewOk (also when the
// sink stopped it), kViewReadFailed (with the library's words in reason), kViewOutOfMemory, or
// kViewModeNotSupported when the sink refuses it.
Result decodePng(ByteStream& in, PictureSink& sink);

// True when the bytes begin with the 8-byte PNG signature.
bool hasPngSignature(const uint8_t* bytes, size_t count);

}  // namespace qv
