// Plays a key script against the machine as its clock passes the events' times: scan codes
// go to the keyboard, captures are written from the current screen.
#pragma once

#include <string>

#include "platform/key_script.h"

namespace qv {

class Pc;

class ScriptPlayer {
  public:
    bool load(const std::string& script, std::string* error) {
        return script_.parse(script, error);
    }
    // Applies every event due at or before nowMs; frameCount drives the blink phase of shots.
    void playUntil(Pc& pc, double nowMs, uint64_t frameCount);
    bool finished() const { return script_.finished(); }
    double endMs() const { return script_.endMs(); }

  private:
    KeyScript script_;
};

}  // namespace qv
