// The backend of an export run: a virtual clock with no pacing, and a key for every wait.
// Viewers that end by waiting for any key (pictures) return at once; nothing is shown.
#pragma once

#include "platform/host.h"

namespace qv {

class ExportHost : public Host {
  public:

    double nowMs() const override { return now_; }
    void pause(Pc&, double ms) override { now_ += ms > 0 ? ms : 0; }
    void waitRetrace(Pc&) override { now_ += kFrameMs; }
    // A program waiting for a key gets Space, pressed and released.
    void idle(Pc& pc) override;
    int runChild(Pc&, const std::string&) override { return -1; }

  private:
    double now_ = 0;
};

}  // namespace qv
