// What a backend gives the emulated PC: a clock, frame pacing, delivery of keys, and
// presentation of the screen. The Pc calls these from its time services; a backend never
// calls into program logic.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

class Pc;

class Host {
  public:
    virtual ~Host() = default;
    // Milliseconds since the start of the run on this backend's clock (real or virtual).
    virtual double nowMs() const = 0;
    // Lets ms milliseconds pass. Keys that arrive meanwhile go to pc.keyboard().
    virtual void pause(Pc& pc, double ms) = 0;
    // Returns at the start of the next vertical retrace (70 frames a second).
    virtual void waitRetrace(Pc& pc) = 0;
    // The program has nothing to do until a key arrives: wait a little (at most one frame),
    // delivering keys and keeping the picture up to date, without spinning a core.
    virtual void idle(Pc& pc) = 0;
    // Runs an interactive child program on the terminal or in a terminal window. The
    // window backend hides its window meanwhile. Returns the child's exit status, or -1
    // when it could not be started.
    virtual int runChild(Pc& pc, const std::string& commandLine) = 0;
};

}  // namespace qv
