// The RIPscrip viewer: draws a .RIP file command by command on the 640x350, 16-colour
// graphics screen and waits for a key when the data ends.
#pragma once

#include <limits>
#include <string>

#include "formats/rip/rip_interpreter.h"
#include "formats/view_result.h"
#include "screen/viewing_context.h"

namespace qv {

// The viewer's pacing: the machine's clock, and Esc from its keyboard (other keys are
// dropped). A finished scene is held until a key; Esc then ends the viewing.
class MachinePacing : public RipPacing {
  public:
    explicit MachinePacing(ViewingContext& p) : p_(p) {}
    void pauseMs(double ms) override { p_.pc.pauseMs(ms); }
    bool escapePressed() override;
    bool sceneEnded() override;

  private:
    ViewingContext& p_;
    double lastLookMs_ = std::numeric_limits<double>::lowest();
};

// Opens the file at path and shows it. Returns a ViewResult: 0 when shown or
// ended by the user, 2 when the file cannot be opened, 4 when the graphics mode fails.
Result viewRip(ViewingContext& p, const std::string& path);

}  // namespace qv
