// An in-process rig for the browser's screens: a host whose clock advances only when the
// program pauses, and which hands over the next queued key each time the program waits for
// one, keeping a copy of the text screen as it stood at that moment.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "backends/virtual_clock_host.h"
#include "machine/pc.h"

namespace qv::test {

class KeyQueueHost : public VirtualClockHost {
  public:
    std::deque<uint16_t> keys;
    std::vector<std::vector<uint8_t>> screensAtWait;   // 28 rows of cells each
    std::vector<std::vector<uint8_t>> screensAtPause;  // at every pause of 100 ms or more
    double pausedMs = 0;

    void pause(Pc& pc, double ms) override {
        if (ms >= 100) screensAtPause.push_back(screen(pc));
        pausedMs += ms > 0 ? ms : 0;
        VirtualClockHost::pause(pc, ms);
    }
    void idle(Pc& pc) override {
        screensAtWait.push_back(screen(pc));
        if (keys.empty()) throw std::runtime_error("the program waits for a key; none is left");
        pc.keyboard().pushKey(keys.front());
        keys.pop_front();
    }

    void type(const std::string& text) {
        for (char c : text) keys.push_back(static_cast<uint8_t>(c));
    }

  private:
    static std::vector<uint8_t> screen(Pc& pc) {
        const uint8_t* text = pc.video().textMemory();
        return std::vector<uint8_t>(text, text + 28 * 160);
    }
};

// A cell of a screen copy, columns and rows from 1.
inline uint8_t charOf(const std::vector<uint8_t>& screen, int col, int row) {
    return screen[static_cast<size_t>((row - 1) * 160 + (col - 1) * 2)];
}
inline uint8_t attrOf(const std::vector<uint8_t>& screen, int col, int row) {
    return screen[static_cast<size_t>((row - 1) * 160 + (col - 1) * 2 + 1)];
}
inline std::string textOf(const std::vector<uint8_t>& screen, int col, int row, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>(charOf(screen, col + i, row));
    return s;
}

}  // namespace qv::test
