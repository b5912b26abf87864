#include "view/rip/rip_viewer.h"

#include "screen/rip_drawing.h"
#include "screen/toolkit.h"

namespace qv {

namespace {

// How long a drawing may run without a pause before the host is given a moment to take
// the keys pressed meanwhile (keys arrive only while time passes).
constexpr double kKeyLookMs = 20;

}  // namespace

bool MachinePacing::escapePressed() {
    const double now = p_.pc.nowMs();
    if (now - lastLookMs_ >= kKeyLookMs) {
        lastLookMs_ = now;
        p_.pc.pauseMs(0);
    }
    return keyWaiting(p_) && waitKey(p_) == kKeyEsc;
}

bool MachinePacing::sceneEnded() {
    if (p_.pc.host().viewSceneHeld(p_.pc)) return true;
    flushKeys(p_);
    return waitKey(p_) != kKeyEsc;
}

Result viewRip(ViewingContext& p, const std::string& path) {
    // The line delay imitates a modem line: three characters' time per pass.
    uint8_t lineDelay = static_cast<uint8_t>(p.charDelay * 3);
    MachinePacing pacing(p);
    return drawRip(p, path, pacing, lineDelay, [&p](uint8_t stop) {
        if (stop != kStopEscape) {
            p.pc.host().viewShownWhole(p.pc);
            flushKeys(p);
            waitAnyKey(p);
        }
    });
}

}  // namespace qv
