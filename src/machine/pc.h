// The emulated PC: one object that owns the machine's state and offers its services to the
// program. Time passes only through pauseMs, waitRetrace and idle, which hand control to the
// backend (Host); keys arrive at those moments, as interrupts would.
#pragma once

#include <string>

#include "dos/files.h"
#include "dos/process.h"
#include "machine/ems.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/video.h"

namespace qv {

// The hardware variants of the host option --machine.
struct MachineConfig {
    bool vga = true;
    bool colorDisplay = true;
    bool vesa = true;
    bool ems = true;
    uint16_t emsFreePages = 1024;
};

class Pc {
  public:
    Pc(Host& host, const MachineConfig& machine = {});

    Video& video() { return video_; }
    const Video& video() const { return video_; }
    Keyboard& keyboard() { return keyboard_; }
    EmsStore& ems() { return ems_; }
    Dos& dos() { return dos_; }
    Process& process() { return process_; }
    Host& host() { return host_; }
    const MachineConfig& machine() const { return machine_; }

    // Time.
    void pauseMs(double ms) { host_.pause(*this, ms); }
    void waitRetrace() { host_.waitRetrace(*this); }
    double nowMs() const { return host_.nowMs(); }
    // Nothing to do until a key arrives.
    void idle() { host_.idle(*this); }

    // BIOS keyboard reads that wait: function 00h.
    uint16_t biosWaitKey();

    // Runs a child program (shell, editor, DOS program through an emulator). The command
    // line is given to the host shell; -1 when it cannot be started.
    int runChild(const std::string& commandLine) { return host_.runChild(*this, commandLine); }

  private:
    Host& host_;
    MachineConfig machine_;
    Video video_;
    Keyboard keyboard_;
    EmsStore ems_;
    Dos dos_;
    Process process_;
};

}  // namespace qv
