// The RIPscrip viewer: draws a .RIP file command by command on the 640x350, 16-colour
// graphics screen and waits for a key when the data ends.
#pragma once

#include <string>

#include "formats/rip/rip_interpreter.h"
#include "formats/view_result.h"
#include "screen/program.h"

namespace qv {

// The viewer's pacing: the machine's clock, and Esc from its keyboard (other keys are
// dropped).
class MachinePacing : public RipPacing {
  public:
    explicit MachinePacing(Program& p) : p_(p) {}
    void pauseMs(double ms) override { p_.pc.pauseMs(ms); }
    bool escapePressed() override;

  private:
    Program& p_;
};

// Opens p.currentDirectory + fileName and shows it. Returns a result: 0 when shown or
// ended by the user, 2 when the file cannot be opened, 4 when the graphics mode fails.
Result viewRip(Program& p, const std::string& fileName);

}  // namespace qv
