// Shared by the RIPscrip tests: an emulated PC over a virtual clock whose keys are given by
// the test, and runs of the interpreter over bytes in memory.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

#include "app/program.h"
#include "backends/virtual_clock_host.h"
#include "bgi/bgi.h"
#include "formats/rip/rip_interpreter.h"
#include "machine/pc.h"
#include "view/rip/rip_viewer.h"

namespace qv::testing {

// Virtual time; keys arrive at their times. A wait for a key with none to come gets
// Enter, counted in keyWaits.
class TestHost : public VirtualClockHost {
  public:
    void idle(Pc& pc) override {
        waitRetrace(pc);
        if (!pc.keyboard().keyWaiting() && keys.empty()) {
            ++keyWaits;
            pc.keyboard().pushKey(0x1C0D);
        }
    }

    double& now = clockMs();  // read, and set back between runs
    int keyWaits = 0;
    std::deque<std::pair<double, uint16_t>> keys;

  protected:
    void timePassed(Pc& pc, double) override {
        while (!keys.empty() && keys.front().first <= nowMs()) {
            pc.keyboard().pushKey(keys.front().second);
            keys.pop_front();
        }
    }
};

class MemoryInput : public RipInput {
  public:
    explicit MemoryInput(std::string bytes) : bytes_(std::move(bytes)) {}
    int next() override { return pos_ < bytes_.size() ? static_cast<uint8_t>(bytes_[pos_++]) : -1; }
    size_t position() const { return pos_; }

  private:
    std::string bytes_;
    size_t pos_ = 0;
};

class RipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        int driver = bgi::EGA, mode = bgi::EGAHI;
        bgi.initgraph(&driver, &mode, "");
    }

    // Runs the interpreter over the bytes; returns the stop flag.
    uint8_t run(const std::string& bytes, uint8_t lineDelayMs = 0) {
        input = std::make_unique<MemoryInput>(bytes);
        interpreter =
            std::make_unique<RipInterpreter>(bgi, *input, pacing, program.ripColor, lineDelayMs);
        return interpreter->run();
    }

    // The screen's pixels, one byte each.
    std::vector<uint8_t> screen() const {
        const uint8_t* m = pc.video().graphicsMemory();
        return std::vector<uint8_t>(m, m + Bgi::kWidth * Bgi::kHeight);
    }

    int countColor(int color) const {
        int n = 0;
        for (uint8_t c : screen()) n += c == color;
        return n;
    }

    TestHost host;
    Pc pc{host};
    Program program{pc};
    MachinePacing pacing{program};
    Bgi bgi{pc.video()};
    std::unique_ptr<MemoryInput> input;
    std::unique_ptr<RipInterpreter> interpreter;
};

}  // namespace qv::testing
