/*
 * On each pass of time, due keys go in, script events play up to now, and the process ends after
 * the script and the linger.
 */
#include "backends/headless/headless_host.h"

#include "machine/pc.h"

namespace qv {

void HeadlessHost::timePassed(Pc& pc, double fromMs) {
    feed_.beginCall(pc.keyboard(), frameAtMs(fromMs));
    player_.playUntil(pc, feed_, nowMs(), static_cast<uint64_t>(nowMs() / kFrameMs));
    if (endsRun_ && player_.finished() && nowMs() >= player_.endMs() + lingerMs_)
        pc.process().exitProcess(0);
}

}  // namespace qv
