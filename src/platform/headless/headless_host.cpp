/*
 * Advances the headless virtual clock: each wait plays the script's events due by the new time,
 * then ends the process once the script is done and the linger passed.
 */
#include "platform/headless/headless_host.h"

#include <cmath>

#include "platform/pc.h"

namespace qv {

void HeadlessHost::waitRetrace(Pc& pc) {
    // The next frame boundary strictly after now; the tiny epsilon keeps a time already on a
    // boundary from rounding back onto it.
    double next = (std::floor(now_ / kFrameMs + 1e-9) + 1) * kFrameMs;
    advanceTo(pc, next);
}

void HeadlessHost::advanceTo(Pc& pc, double target) {
    feed_.beginCall(pc.keyboard(), frameAtMs(now_));
    player_.playUntil(pc, feed_, target, static_cast<uint64_t>(target / kFrameMs));
    now_ = target;
    if (endsRun_ && player_.finished() && now_ >= player_.endMs() + lingerMs_)
        pc.process().exitProcess(0);
}

}  // namespace qv
