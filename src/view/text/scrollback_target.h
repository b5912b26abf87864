// The interpreter's target for viewing after reading: the text goes into the scroll-back
// buffer, Esc stops the reading, and each character may take the character delay.
#pragma once

#include "formats/text/buffer_target.h"
#include "screen/key_pacing.h"
#include "view/text/scrollback_buffer.h"

namespace qv {

class ScrollbackTarget : public BufferTarget<ScrollbackBuffer, KeyPacing> {
  public:
    ScrollbackTarget(ScrollbackBuffer& buffer, const ViewerKeys& keys, Pc& pc, int charDelayMs)
        : BufferTarget(buffer, KeyPacing(keys, pc, charDelayMs)) {}
};

}  // namespace qv
