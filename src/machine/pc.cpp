/*
 * Builds the PC's devices from the machine configuration and blocks for BIOS key reads.
 */
#include "machine/pc.h"

namespace qv {

Pc::Pc(Host& host, const MachineConfig& machine) : host_(host), machine_(machine) {
    video_.setDisplayCode(!machine.vga ? 0 : machine.colorDisplay ? 8 : 7);
    video_.setVesaBiosPresent(machine.vga && machine.vesa);
    ems_.configure(machine.ems, machine.emsFreePages);
}

uint16_t Pc::biosWaitKey() {
    while (!keyboard_.keyWaiting()) idle();
    return keyboard_.takeKey();
}

}  // namespace qv
