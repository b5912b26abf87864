// Small helpers the picture decoders share for their rows and colours.
#pragma once

#include <cstdint>

namespace qv {

// Red, green, blue triples in place to the blue, green, red of the 24-bit pixel type.
void swapRedBlue(uint8_t* row, int count);
// 256 grey levels, i -> (i, i, i), for pictures that bring no colours of their own.
const uint8_t* greyRampPalette();

// How a read through a picture library ended: the whole picture, stopped by the sink,
// refused by the sink, or the library's error.
enum class LibraryOutcome { Shown, Stopped, NoMode, LibraryError };
// The ViewResult of an outcome: a picture the sink stopped was read as far as wanted.
int resultOf(LibraryOutcome outcome);

}  // namespace qv
