// Reading text while the user watches: Esc stops it, and each character may take the
// character delay of the settings.
#pragma once

#include "machine/pc.h"
#include "screen/viewer_keys.h"

namespace qv {

class KeyPacing {
  public:
    KeyPacing(const ViewerKeys& keys, Pc& pc, int charDelayMs)
        : keys_(&keys), pc_(&pc), delayMs_(charDelayMs) {}
    bool stopRequested() const { return keys_->escape != 0; }
    void afterCharacter() {
        if (delayMs_ != 0) pc_->pauseMs(delayMs_);
    }

  private:
    const ViewerKeys* keys_;
    Pc* pc_;
    int delayMs_;
};

}  // namespace qv
