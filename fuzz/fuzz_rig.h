// What every fuzz target shares: an emulated PC on a backend with a virtual clock whose user
// answers every wait for a key, a private scratch directory for the input file, and checks
// that the program put the machine back in order after a reader returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/program.h"
#include "backends/virtual_clock_host.h"
#include "machine/pc.h"

namespace qv::fuzz {

// A backend with a virtual clock and a patient user. Each wait for a key gets the next key of
// the plan, then Esc. Viewers that poll the keyboard frame by frame instead of waiting get an
// Esc every 200 ms once a grace period has passed, so every final wait ends. A reader that
// neither waits nor returns within the virtual time limit is reported as a hang.
class FuzzHost : public VirtualClockHost {
  public:
    static constexpr double kGraceMs = 5000;
    static constexpr double kHangMs = 15 * 60 * 1000.0;

    explicit FuzzHost(std::vector<uint8_t> plan = {}) : plan_(std::move(plan)) {}

    void idle(Pc& pc) override;

  protected:
    void timePassed(Pc& pc, double fromMs) override;

  private:
    static constexpr double kHoldMs = 100;  // viewers poll key state, so keys are held a while

    void press(Pc& pc, uint8_t scan);

    std::vector<uint8_t> plan_;  // scan codes, one per wait for a key
    size_t next_ = 0;
    double nextNudgeMs_ = kGraceMs;
    int held_ = -1;  // the scan code held down, released at releaseMs_
    double releaseMs_ = 0;
};

// The scratch directory of this process (created on first use, removed at exit), with a
// trailing slash.
const std::string& scratchDirectory();
// Writes the bytes to the scratch directory under the name and returns the full path.
std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size);

// A machine as start-up sets it up (setUpMachine), in text mode 3, the scratch directory
// current.
struct StartedMachine {
    explicit StartedMachine(std::vector<uint8_t> plan = {});
    FuzzHost host;
    Pc pc;
    Program p;
};

// Aborts (a finding) when a viewer left its keyboard hook installed.
void checkHookRemoved(Pc& pc);

}  // namespace qv::fuzz
