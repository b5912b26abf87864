/*
 * Each idle call waits for one retrace, then types Space: a press, then its release.
 */
#include "export/export_host.h"

#include "platform/key_codes.h"
#include "platform/pc.h"

namespace qv {

void ExportHost::idle(Pc& pc) {
    waitRetrace(pc);
    pc.keyboard().deliverScanCode(scan::kSpace);
    pc.keyboard().deliverScanCode(scan::kSpace | scan::kBreakBit);
}

}  // namespace qv
