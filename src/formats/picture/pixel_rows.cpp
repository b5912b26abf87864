/*
 * Small shared helpers: an in-place red and blue swap, a grey ramp palette built once, and the
 * mapping of library outcomes to view results.
 */
#include "formats/picture/pixel_rows.h"

#include <array>
#include <utility>

#include "formats/view_result.h"

namespace qv {

void swapRedBlue(uint8_t* row, int count) {
    // Each pixel is three bytes; only the first and third are exchanged, and green stays where it
    // is.
    for (int i = 0; i < count; ++i, row += 3) std::swap(row[0], row[2]);
}

const uint8_t* greyRampPalette() {
    // Built on the first call only and kept for the program's life, so callers may hold on to the
    // pointer.
    static const std::array<uint8_t, 768> ramp = [] {
        std::array<uint8_t, 768> r{};
        for (int i = 0; i < 256; ++i)
            r[3 * i] = r[3 * i + 1] = r[3 * i + 2] = static_cast<uint8_t>(i);
        return r;
    }();
    return ramp.data();
}

int resultOf(LibraryOutcome outcome) {
    switch (outcome) {
        case LibraryOutcome::LibraryError:
            return kViewReadFailed;
        case LibraryOutcome::NoMode:
            return kViewModeNotSupported;
        case LibraryOutcome::Stopped:
        case LibraryOutcome::Shown:
            break;
    }
    return kViewOk;
}

}  // namespace qv
