/*
 * Prepares the machine state at start-up. setUpMachine claims expanded memory first, then saves
 * the text palette and probes VESA.
 */
#include "screen/machine_setup.h"

#include "screen/toolkit.h"
#include "screen/video_modes.h"

namespace qv {

void sizeExpandedMemory(MachineState& p) {
    EmsStore& ems = p.pc.ems();
    // Starting from a blank state leaves present false and every count 0 when no manager is
    // installed.
    p.ems = EmsState{};
    if (!ems.managerInstalled()) return;
    p.ems.present = true;
    p.ems.frameSegment = ems.pageFrameSegment();
    p.ems.freePages = ems.unallocatedPages();
    // At most 256 free pages are counted and one is left free: 300 free pages allocate 255.
    if (p.ems.freePages > 256) p.ems.freePages = 256;
    uint16_t pages = static_cast<uint16_t>(p.ems.freePages - 1);
    uint16_t handle = 0;
    // The zero test comes first because pages has already wrapped to 65535 then.
    if (p.ems.freePages == 0 || ems.allocate(pages, &handle) != 0) {
        p.ems.present = false;
        return;
    }
    p.ems.handle = handle;
    p.ems.allocatedPages = pages;
}

void setUpMachine(MachineState& p) {
    sizeExpandedMemory(p);
    saveTextPalette(p);
    if (detectVesa(p)) {
        readVesaControllerInfo(p);
        p.vesaPresent = true;
    }
}

}  // namespace qv
