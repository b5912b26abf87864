// The headless backend: no window, a virtual clock (pauses and frames cost no real time),
// keys from a script (a release never in the frame wait of its press, so a tap shorter than a
// frame is still seen). When the script is used up and the linger time has passed, the run
// ends with exit status 0.
#pragma once

#include <string>

#include "platform/host.h"
#include "platform/key_feed.h"
#include "platform/script_player.h"

namespace qv {

class HeadlessHost : public Host {
  public:
    bool loadScript(const std::string& script, std::string* error) {
        return player_.load(script, error);
    }
    void setLingerMs(double ms) { lingerMs_ = ms; }
    // Without an end, the run goes on until the program ends by itself (tests that drive
    // the program in-process).
    void setEndsRun(bool ends) { endsRun_ = ends; }

    double nowMs() const override { return now_; }
    void pause(Pc& pc, double ms) override { advanceTo(pc, now_ + (ms > 0 ? ms : 0)); }
    void waitRetrace(Pc& pc) override;
    void idle(Pc& pc) override { waitRetrace(pc); }
    // There is no terminal to hand to a child program.
    int runChild(Pc& pc, const std::string& commandLine) override { return -1; }
    uint64_t frameCount() const { return static_cast<uint64_t>(now_ / kFrameMs); }

  private:
    void advanceTo(Pc& pc, double target);

    ScriptPlayer player_;
    KeyFeed feed_;
    double now_ = 0;
    double lingerMs_ = 2000;
    bool endsRun_ = true;
};

}  // namespace qv
