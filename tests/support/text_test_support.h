// In-process rig for the text viewers: an emulated PC over a host whose clock advances only
// when the program pauses or waits for a frame, with scan codes delivered at chosen times
// and a callback after every frame, so tests can watch the screen frame by frame.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "backends/virtual_clock_host.h"
#include "machine/key_codes.h"
#include "machine/pc.h"
#include "screen/machine_setup.h"
#include "screen/toolkit.h"
#include "screen/video_modes.h"

namespace qv::texttest {

// Scan codes the viewers' hook knows.
enum : uint8_t {
    kScEsc = scan::kEsc,
    kScEnter = scan::kEnter,
    kScSpace = scan::kSpace,
    kScUp = scan::kUp,
    kScDown = scan::kDown,
    kScLeft = scan::kLeft,
    kScRight = scan::kRight,
    kScPgUp = scan::kPgUp,
    kScPgDn = scan::kPgDn,
    kScHome = scan::kHome,
    kScEnd = scan::kEnd,
    kScF3 = scan::kF3,
    kScF2 = scan::kF2,
    kScF4 = scan::kF4,
    kScAlt = scan::kAlt,
    kScI = scan::kI,
    kScA = scan::kA,
};

class FrameHost : public VirtualClockHost {
  public:
    // Key events at virtual times; they arrive at the first pause or frame at or after it.
    void press(double atMs, uint8_t code) { add(atMs, code); }
    void release(double atMs, uint8_t code) { add(atMs, static_cast<uint8_t>(code | 0x80)); }
    void tap(double atMs, uint8_t code, double holdMs = 100) {
        press(atMs, code);
        release(atMs + holdMs, code);
    }
    // Events at frame numbers (the frame that begins after that many retraces).
    double frameTime(long frame) const { return frame * kFrameMs - 0.5; }

    std::function<void(Pc&)> onFrame;
    std::string note;  // what the title would add about the file shown
    long frames = 0;
    long maxFrames = 20000;  // a viewer that never returns fails instead of hanging

    void waitRetrace(Pc& pc) override {
        VirtualClockHost::waitRetrace(pc);
        if (++frames > maxFrames) throw std::runtime_error("viewer did not return");
        if (onFrame) onFrame(pc);
    }

    void showingNote(const std::string& text) override { note = text; }

  protected:
    void timePassed(Pc& pc, double) override {
        while (next_ < events_.size() && events_[next_].atMs <= nowMs())
            pc.keyboard().deliverScanCode(events_[next_++].code);
    }

  private:
    struct Event {
        double atMs;
        uint8_t code;
    };
    void add(double atMs, uint8_t code) {
        auto it = events_.begin() + static_cast<long>(next_);
        while (it != events_.end() && it->atMs <= atMs) ++it;
        events_.insert(it, Event{atMs, code});
    }

    std::vector<Event> events_;
    size_t next_ = 0;
};

// A started machine (setUpMachine) in text mode 3.
struct Rig {
    explicit Rig(MachineConfig machine = {}) : pc(host, machine), p(pc) {
        setUpMachine(p);
        setVideoMode(p, 3);
        static int serial = 0;
        dir = std::filesystem::temp_directory_path() /
              ("qv_text_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(dir);
        p.currentDirectory = dir.string();
    }
    ~Rig() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    Video& video() { return pc.video(); }
    // The characters of screen row r (from 0) as the display shows them.
    std::string rowText(int r, int col0 = 0, int count = 80) {
        const uint8_t* mem = video().textMemory();
        std::string s;
        for (int c = col0; c < col0 + count; ++c)
            s += static_cast<char>(mem[(r * video().textColumns() + c) * 2]);
        return s;
    }
    uint8_t attrAt(int r, int c) {
        return video().textMemory()[(r * video().textColumns() + c) * 2 + 1];
    }

    FrameHost host;
    Pc pc;
    Program p;
    std::filesystem::path dir;
};

// Lines "L00000" .. numbered from 0, each ended by CR LF.
inline std::string numberedLines(int count) {
    std::string s;
    char buf[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, "L%05d\r\n", i);
        s += buf;
    }
    return s;
}

// The line number shown on screen row r of numberedLines art; -1 when none.
inline int shownLine(Rig& rig, int r = 0) {
    std::string t = rig.rowText(r, 0, 6);
    if (t[0] != 'L') return -1;
    return std::stoi(t.substr(1));
}

}  // namespace qv::texttest
