// Shared by the picture tests: an emulated PC with a headless backend in-process, files in
// a temporary directory, and reading back what a viewer put on the screen.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "backends/virtual_clock_host.h"
#include "machine/pc.h"
#include "machine/renderer.h"
#include "screen/machine_setup.h"
#include "screen/video_modes.h"

namespace qv::picture_test {

using Bytes = std::vector<uint8_t>;

inline Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline void appendLe16(Bytes* b, unsigned v) {
    b->push_back(static_cast<uint8_t>(v));
    b->push_back(static_cast<uint8_t>(v >> 8));
}
inline void appendLe32(Bytes* b, uint32_t v) {
    appendLe16(b, v & 0xFFFF);
    appendLe16(b, v >> 16);
}

// A backend whose user presses Space whenever the program waits for a key, and counts
// those waits; it can also press Space once while the program pauses.
class KeyPressingHost : public VirtualClockHost {
  public:
    void pause(Pc& pc, double ms) override {
        VirtualClockHost::pause(pc, ms);
        if (keyAtMs >= 0 && nowMs() >= keyAtMs) {
            pc.keyboard().pushKey(0x3920);
            keyAtMs = -1;
        }
    }
    void idle(Pc& pc) override {
        ++waits;
        pc.keyboard().pushKey(0x3920);
    }
    void showingScale(int scale) override { shownScale = scale; }
    int waits = 0;
    int shownScale = 1;
    double keyAtMs = -1;  // Space comes once the clock passes this while pausing
};

// A machine as the viewers meet it: set up as start-up does (setUpMachine).
struct Machine {
    explicit Machine(MachineConfig config = {}) : pc(host, config), p(pc) {
        setUpMachine(p);
        dir = std::filesystem::temp_directory_path() /
              ("qv_picture_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(dir);
        p.currentDirectory = dir.string() + "/";
    }
    ~Machine() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string write(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return name;
    }
    // The screen as RGB at the mode's own resolution.
    RgbImage screen() const {
        RgbImage image;
        renderScreen(pc.video(), 0, &image);
        return image;
    }
    // One pixel of the screen as 0xRRGGBB.
    uint32_t pixel(int x, int y) const { return screen().at(x, y) & 0xFFFFFF; }
    uint16_t mode() const { return pc.video().mode(); }

    static int& counter() {
        static int n = 0;
        return n;
    }

    KeyPressingHost host;
    Pc pc;
    Program p;
    std::filesystem::path dir;
};

// A 6-bit colour register as the screen shows it, from the 8-bit value a file gives.
inline uint8_t viaDac(uint8_t v) {
    return dacTo8(static_cast<uint8_t>(v >> 2));
}
inline uint32_t viaDac(uint8_t r, uint8_t g, uint8_t b) {
    return (viaDac(r) << 16) | (viaDac(g) << 8) | viaDac(b);
}

}  // namespace qv::picture_test
