// Plays a key script against the machine as its clock passes the events' times: scan codes
// go to the keyboard through the backend's key feed, captures are written from the current
// screen.
#pragma once

#include <string>

#include "backends/key_script.h"

namespace qv {

class KeyFeed;
class Pc;

class ScriptPlayer {
  public:
    bool load(const std::string& script, std::string* error) {
        return script_.parse(script, error);
    }
    // Applies every event due at or before nowMs; frameCount drives the blink phase of shots.
    // A key counts as coming in the frame of its own time.
    void playUntil(Pc& pc, KeyFeed& feed, double nowMs, uint64_t frameCount);
    bool finished() const { return script_.finished(); }
    double endMs() const { return script_.endMs(); }

  private:
    KeyScript script_;
};

}  // namespace qv
