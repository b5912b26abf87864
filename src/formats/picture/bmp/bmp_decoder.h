// The bitmap file decoder: the file and info headers (every Windows and OS/2 size), the
// colour table, bit fields, then the rows through BmpRowReader, bottom row first unless the
// picture is stored top-down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/byte_stream.h"
#include "formats/picture/picture_sink.h"
#include "formats/view_result.h"

namespace qv {

// Reads the picture from the start of the stream into the sink; kViewOk (also when the
// sink stopped it), kViewReadFailed with why in reason, or the sink's refusal.
Result decodeBmp(ByteStream& in, PictureSink& sink);

// True when the bytes start with "BM" and the size of a bitmap header behind the file header.
bool hasBmpSignature(const uint8_t* head, size_t count);

}  // namespace qv
