#include "view/rip/rip_viewer.h"

#include "screen/rip_drawing.h"
#include "screen/toolkit.h"

namespace qv {

bool MachinePacing::escapePressed() {
    return keyWaiting(p_) && waitKey(p_) == kKeyEsc;
}

Result viewRip(ViewingContext& p, const std::string& path) {
    // The line delay imitates a modem line: three characters' time per pass.
    uint8_t lineDelay = static_cast<uint8_t>(p.charDelay * 3);
    MachinePacing pacing(p);
    return drawRip(p, path, pacing, lineDelay, [&p](uint8_t stop) {
        if (stop != kStopEscape) {
            flushKeys(p);
            waitAnyKey(p);
        }
    });
}

}  // namespace qv
