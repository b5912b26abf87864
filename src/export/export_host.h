// The backend of an export run: the virtual clock with no pacing, and a key for every wait.
// Viewers that end by waiting for any key (pictures) return at once; nothing is shown.
#pragma once

#include "platform/virtual_clock_host.h"

namespace qv {

class ExportHost : public VirtualClockHost {
  public:
    // A program waiting for a key gets Space, pressed and released, after a frame.
    void idle(Pc& pc) override;
};

}  // namespace qv
