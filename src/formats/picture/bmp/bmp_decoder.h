// The bitmap file decoder: the file and info headers (every Windows and OS/2 size), the
// colour table, bit fields, then the rows through BmpRowReader, bottom row first unless the
// picture is stored top-down.
#pragma once

#include <string>

#include "formats/byte_stream.h"
#include "formats/picture/picture_sink.h"

namespace qv {

// Reads the picture from the start of the stream into the sink; kViewOk (also when the
// sink stopped it), kViewReadFailed with why in reason, or the sink's refusal.
int decodeBmp(ByteStream& in, PictureSink& sink, std::string* reason);

}  // namespace qv
