// The headless backend: no window, the virtual clock (pauses and frames cost no real time),
// keys from a script (a release never in the frame wait of its press, so a tap shorter than a
// frame is still seen). When the script is used up and the linger time has passed, the run
// ends with exit status 0.
#pragma once

#include <string>

#include "backends/key_feed.h"
#include "backends/script_player.h"
#include "backends/virtual_clock_host.h"

namespace qv {

class HeadlessHost : public VirtualClockHost {
  public:
    bool loadScript(const std::string& script, std::string* error) {
        return player_.load(script, error);
    }
    void setLingerMs(double ms) { lingerMs_ = ms; }
    // Without an end, the run goes on until the program ends by itself (tests that drive
    // the program in-process).
    void setEndsRun(bool ends) { endsRun_ = ends; }

  protected:
    void timePassed(Pc& pc, double fromMs) override;

  private:
    ScriptPlayer player_;
    KeyFeed feed_;
    double lingerMs_ = 2000;
    bool endsRun_ = true;
};

}  // namespace qv
