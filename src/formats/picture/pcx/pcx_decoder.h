// The PCX file decoder: the header, the colours (black and white, the header's 16 entries
// or the 256 at the end of the file) and the run-length rows through PcxRowReader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/byte_stream.h"
#include "formats/picture/picture_sink.h"
#include "formats/view_result.h"

namespace qv {

// Reads the picture from the start of the stream into the sink; kViewOk (also when the
// sink stopped it or the rows end early), kViewReadFailed, kViewModeNotSupported for a
// depth the reader cannot decode (with why in reason), or the sink's refusal.
Result decodePcx(ByteStream& in, PictureSink& sink);

// True when the bytes start with a PCX header of a known version, coding and depth.
bool hasPcxSignature(const uint8_t* head, size_t count);

}  // namespace qv
