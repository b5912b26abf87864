// An emulated PC on the headless backend for tests that drive program logic in-process.
// Time is virtual and the run never ends by itself; keys go straight to the keyboard.
#pragma once

#include <string>

#include "app/program.h"
#include "backends/headless/headless_host.h"
#include "machine/pc.h"

namespace qv::test {

struct TestMachine {
    explicit TestMachine(const MachineConfig& machine = {}) : pc(host, machine), p(pc) {
        host.setEndsRun(false);
    }
    // Press or release a key by its set-1 scan code (extended keys get the E0h prefix).
    void press(uint8_t scan, bool extended = false) {
        if (extended) pc.keyboard().deliverScanCode(0xE0);
        pc.keyboard().deliverScanCode(scan);
    }
    void release(uint8_t scan, bool extended = false) {
        if (extended) pc.keyboard().deliverScanCode(0xE0);
        pc.keyboard().deliverScanCode(static_cast<uint8_t>(scan | 0x80));
    }
    void tap(uint8_t scan, bool extended = false) {
        press(scan, extended);
        release(scan, extended);
    }

    HeadlessHost host;
    Pc pc;
    Program p;
};

}  // namespace qv::test
