// The RIPscrip viewer: draws a .RIP file command by command on the 640x350, 16-colour
// graphics screen and waits for a key when the data ends.
#pragma once

#include <string>

#include "formats/rip/rip_interpreter.h"
#include "formats/view_result.h"
#include "screen/viewing_context.h"

namespace qv {

// The viewer's pacing: the machine's clock, and Esc from its keyboard (other keys are
// dropped).
class MachinePacing : public RipPacing {
  public:
    explicit MachinePacing(ViewingContext& p) : p_(p) {}
    void pauseMs(double ms) override { p_.pc.pauseMs(ms); }
    bool escapePressed() override;

  private:
    ViewingContext& p_;
};

// Opens the file at path and shows it. Returns a ViewResult: 0 when shown or
// ended by the user, 2 when the file cannot be opened, 4 when the graphics mode fails.
Result viewRip(ViewingContext& p, const std::string& path);

}  // namespace qv
