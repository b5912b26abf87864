// Resource discipline on every path through the dispatcher, in-process: whatever a viewer
// meets (a whole example, a cut one, an empty or missing file), it removes its keyboard
// hook, the browser's text mode comes back, and a result box puts back the rows it covered.
// Buffers and files are checked by LeakSanitizer in the sanitizer build.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/browser.h"
#include "app/dispatch.h"
#include "app/file_list.h"
#include "app/startup.h"
#include "backends/virtual_clock_host.h"
#include "screen/machine_setup.h"
#include "screen/toolkit.h"
#include "screen/video_modes.h"
#include "support/run_program.h"

namespace qv {
namespace {

// A user who answers every wait for a key with Esc held for 100 ms, and who presses Esc
// every 200 ms after 5 seconds for viewers that watch the keys instead of waiting. A viewer
// still running after 15 minutes of virtual time fails the test.
class PatientHost : public VirtualClockHost {
  public:
    void idle(Pc& pc) override {
        if (!held_) press(pc);
        waitRetrace(pc);
    }

  protected:
    void timePassed(Pc& pc, double) override {
        if (nowMs() > 15 * 60 * 1000.0) throw std::runtime_error("the viewer did not return");
        if (held_ && nowMs() >= releaseMs_) {
            pc.keyboard().deliverScanCode(0x81);
            held_ = false;
        }
        if (!held_ && nowMs() >= nudgeMs_) {
            press(pc);
            nudgeMs_ = nowMs() + 200;
        }
    }

  private:
    void press(Pc& pc) {
        pc.keyboard().deliverScanCode(0x01);
        held_ = true;
        releaseMs_ = nowMs() + 100;
    }
    double nudgeMs_ = 5000;
    double releaseMs_ = 0;
    bool held_ = false;
};

// A machine as the browser leaves it before it hands a file to the dispatcher.
struct Browsing {
    explicit Browsing(const std::string& dir) : pc(host), p(pc) {
        setUpMachine(p);
        p.currentDirectory = dir + "/";
        readFileList(p);
        redrawBrowser(p, true, false);
    }
    std::string textMemory() const {
        const uint8_t* m = pc.video().textMemory();
        return std::string(reinterpret_cast<const char*>(m), Video::kTextMemoryBytes);
    }
    PatientHost host;
    Pc pc;
    Program p;
};

std::vector<std::string> exampleNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(test::sourceDir() + "/examples"))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(Resources, EveryViewerRemovesItsHookAndTheBrowserModeComesBack) {
    const std::string dir = test::makeTempDir();
    for (const std::string& name : exampleNames()) {
        const std::string whole = test::readFile(test::sourceDir() + "/examples/" + name);
        for (size_t length : {whole.size(), whole.size() / 2, size_t{200}, size_t{0}}) {
            test::writeFile(dir + "/" + name, whole.substr(0, length));
            Browsing b(dir);
            const uint16_t browserMode = b.pc.video().mode();
            dispatchFile(b.p, name);
            EXPECT_FALSE(b.pc.keyboard().hookInstalled()) << name << " cut to " << length;
            EXPECT_EQ(b.pc.video().mode(), browserMode) << name << " cut to " << length;
            EXPECT_EQ(b.pc.video().textRows(), 28) << name << " cut to " << length;
        }
        std::filesystem::remove(dir + "/" + name);
    }
}

TEST(Resources, ResultBoxesPutBackTheRowsTheyCovered) {
    const std::string dir = test::makeTempDir();
    test::writeFile(dir + "/empty.bin", "");  // could not identify the width
    for (const char* name : {"empty.bin", "missing.ans", "missing.gif", "missing.rip"}) {
        Browsing b(dir);
        const std::string before = b.textMemory();
        dispatchFile(b.p, name);
        EXPECT_EQ(b.textMemory(), before) << name;
    }
}

}  // namespace
}  // namespace qv
