#include "export/export_host.h"

#include "platform/pc.h"

namespace qv {

namespace {
constexpr uint8_t kSpaceMake = 0x39;
constexpr uint8_t kBreakBit = 0x80;
}  // namespace

void ExportHost::idle(Pc& pc) {
    now_ += kFrameMs;
    pc.keyboard().deliverScanCode(kSpaceMake);
    pc.keyboard().deliverScanCode(kSpaceMake | kBreakBit);
}

}  // namespace qv
