// The one virtual clock of the backends that spend no real time: the headless and export
// backends, the fuzz rig and the test hosts. Time passes only when the program lets it: a
// pause moves the clock by its length, a wait for the retrace to the start of the next frame
// (the retrace comes at the frame boundaries), an idle wait as a wait for the retrace. What
// comes as time passes (the keys of a script, a user's answers) is the derived backend's.
#pragma once

#include <cstdint>
#include <string>

#include "machine/host.h"

namespace qv {

class VirtualClockHost : public Host {
  public:
    double nowMs() const override { return now_; }
    void pause(Pc& pc, double ms) override { advanceTo(pc, now_ + (ms > 0 ? ms : 0)); }
    void waitRetrace(Pc& pc) override { advanceTo(pc, nextFrameMs(now_)); }
    void idle(Pc& pc) override { waitRetrace(pc); }
    // There is no terminal to hand to a child program.
    int runChild(Pc&, const std::string&) override { return -1; }

  protected:
    // The clock has just moved from fromMs to nowMs().
    virtual void timePassed(Pc& pc, double fromMs) {}
    // For test hosts that read the clock or set it back between runs.
    double& clockMs() { return now_; }

  private:
    void advanceTo(Pc& pc, double ms) {
        const double from = now_;
        // An observer sees the screen at every frame boundary the clock passes, as it is
        // when the boundary comes: the program does nothing while the clock moves.
        if (ViewObserver* observer = viewObserver())
            for (uint64_t f = frameAtMs(from) + 1; f <= frameAtMs(ms); ++f) {
                now_ = static_cast<double>(f) * kFrameMs;
                observer->frameStarts(pc, f);
            }
        now_ = ms;
        timePassed(pc, from);
    }

    double now_ = 0;
};

}  // namespace qv
