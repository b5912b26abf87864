// The GIF file decoder: the logical screen as one palette picture, every image drawn at its
// own place on it. Several images play as an animation (delays, disposal, looping while the
// sink lets it); the sink's answers between rows and during delays end it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/byte_stream.h"
#include "formats/picture/picture_sink.h"
#include "formats/view_result.h"

namespace qv {

// Reads the file from the start of the stream into the sink; kViewOk (also when the sink
// stopped it), kViewOpenFailed when the header cannot be read, kViewReadFailed (with why in
// reason), or the sink's refusal.
Result decodeGif(ByteStream& in, PictureSink& sink);

// True when the bytes start with the GIF87a or GIF89a signature.
bool hasGifSignature(const uint8_t* head, size_t count);

// The display rows of an interlaced image in the order the file stores them: pass 1 from
// row 0 every 8 rows, pass 2 from 4 every 8, pass 3 from 2 every 4, pass 4 from 1 every 2.
class InterlaceOrder {
  public:
    explicit InterlaceOrder(int height) : height_(height) {}
    // The display row of the next stored row; the height itself once every row was given.
    int nextInterlacedRow();

  private:
    int height_;
    int pass_ = 0;  // 0: before the first row of pass 1
    int row_ = 0;
};

}  // namespace qv
