// The real-time loop shared by the window and terminal backends, driven through a backend of
// its own: its events come at set times of a clock it moves itself as it waits, so the loop
// is checked for what it does (what is presented, which keys arrive, when a wait ends), never
// for how long it takes.
#include "backends/real_clock_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "machine/key_codes.h"
#include "machine/pc.h"

namespace qv {
namespace {

// An event of the backend: a key, a wheel step or a lost picture, at a time on its clock.
struct FakeEvent {
    enum class Kind { Key, Wheel, Exposed };
    double timeMs;
    Kind kind;
    uint8_t code = 0;
    bool down = false;
    int steps = 0;
};

class FakeBackendHost : public RealClockHost {
  public:
    double nowMs() const override { return clockMs_; }
    void setClock(double ms) { clockMs_ = ms; }
    void queue(const FakeEvent& e) { events_.push_back(e); }

    int presents = 0;
    std::string title;

  protected:
    void handleEvents(Pc& pc, int waitMs) override {
        // A real clock moves on a little while the events are taken, whatever the wait.
        clockMs_ += 0.01;
        const double waitEndMs = clockMs_ + waitMs;
        if (events_.empty() || events_.front().timeMs > waitEndMs) {
            clockMs_ = waitEndMs;  // nothing came
            return;
        }
        // Woken by the next event, or it was waiting already: it and those right behind it.
        clockMs_ = std::max(clockMs_, events_.front().timeMs);
        while (!events_.empty() && events_.front().timeMs <= clockMs_) {
            handle(pc, events_.front());
            events_.pop_front();
        }
    }
    void present(const RgbImage& picture) override {
        EXPECT_GT(picture.width, 0);
        ++presents;
    }
    void setTitle(const std::string& t) override { title = t; }
    void leaveScreen() override {}
    void returnToScreen() override {}

  private:
    void handle(Pc& pc, const FakeEvent& e) {
        switch (e.kind) {
            case FakeEvent::Kind::Key:
                keyEvent(pc, e.code, false, e.down);
                break;
            case FakeEvent::Kind::Wheel:
                wheelSteps(e.steps);
                break;
            case FakeEvent::Kind::Exposed:
                repaint();
                break;
        }
    }

    double clockMs_ = 0;
    std::deque<FakeEvent> events_;
};

// Text without blinking or a cursor: the picture changes only when the program changes it.
void stillText(Pc& pc) {
    pc.video().biosSetBlink(false);
    pc.video().setCursorVisible(false);
}

void waitFrames(FakeBackendHost& host, Pc& pc, int frames) {
    for (int i = 0; i < frames; ++i) host.waitRetrace(pc);
}

TEST(RealClockHost, PresentsAtAFrameBoundaryOnlyWhenThePictureChanged) {
    FakeBackendHost host;
    Pc pc(host);
    stillText(pc);
    waitFrames(host, pc, 5);
    EXPECT_EQ(host.presents, 1) << "the first frame, then nothing changed";

    // Changes within one frame are presented once, at the next boundary.
    pc.video().textMemory()[0] = 'A';
    host.pause(pc, 0);
    pc.video().setAttributePalette(1, 9);
    host.pause(pc, 0);
    EXPECT_EQ(host.presents, 1) << "presented before the frame ended";
    waitFrames(host, pc, 5);
    EXPECT_EQ(host.presents, 2);

    // A pause of several frames presents a change once.
    pc.video().textMemory()[2] = 'B';
    host.pause(pc, 10 * kFrameMs);
    EXPECT_EQ(host.presents, 3);

    // The backend lost its picture.
    host.queue({host.nowMs() + 1, FakeEvent::Kind::Exposed});
    waitFrames(host, pc, 5);
    EXPECT_EQ(host.presents, 4);
}

TEST(RealClockHost, BlinkingTextIsPresentedEveryEightFrames) {
    FakeBackendHost host;
    Pc pc(host);
    pc.video().setCursorVisible(false);  // blinking stays on
    waitFrames(host, pc, 8 * 4 - 1);     // frames 0 to 31
    EXPECT_EQ(host.presents, 4);
}

TEST(RealClockHost, ScriptedAndBackendKeysReachTheMachine) {
    FakeBackendHost host;
    Pc pc(host);
    std::string error;
    ASSERT_TRUE(host.loadScript("Enter", &error)) << error;
    host.pause(pc, 300);
    EXPECT_EQ(pc.keyboard().takeKey(), kKeyEnter);
    EXPECT_FALSE(pc.keyboard().keyWaiting());

    // A tap shorter than a frame from the backend, and two steps of the wheel towards the
    // user: each seen as a key.
    const double t = host.nowMs();
    host.queue({t + 1, FakeEvent::Kind::Key, scan::kA, true});
    host.queue({t + 2, FakeEvent::Kind::Key, scan::kA, false});
    host.queue({t + 3, FakeEvent::Kind::Wheel, 0, false, -2});
    waitFrames(host, pc, 10);
    EXPECT_EQ(pc.keyboard().takeKey() >> 8, scan::kA);
    EXPECT_EQ(pc.keyboard().takeKey() >> 8, scan::kDown);
    EXPECT_EQ(pc.keyboard().takeKey() >> 8, scan::kDown);
    EXPECT_FALSE(pc.keyboard().keyWaiting());
}

TEST(RealClockHost, AnIdleWaitEndsWhenAKeyComes) {
    FakeBackendHost host;
    Pc pc(host);
    host.queue({3, FakeEvent::Kind::Key, scan::kA, true});
    host.idle(pc);
    EXPECT_TRUE(pc.keyboard().keyWaiting());
    EXPECT_LT(host.nowMs(), kFrameMs) << "waited for the frame to end";

    // Without a key it waits for the next frame.
    pc.keyboard().takeKey();
    host.idle(pc);
    EXPECT_FALSE(pc.keyboard().keyWaiting());
    EXPECT_GE(host.nowMs(), kFrameMs);
}

TEST(RealClockHost, TheTitleNamesTheFileShownAndItsScale) {
    FakeBackendHost host;
    host.showingFile("/art/pics/tower.gif");
    EXPECT_EQ(host.title, "tower.gif - Quorvane");
    host.showingScale(3);
    EXPECT_EQ(host.title, "tower.gif 1:3 - Quorvane");
    host.showingFile("/art/dumps/menu.bin");
    host.showingNote("width guessed: 160");
    EXPECT_EQ(host.title, "menu.bin (width guessed: 160) - Quorvane");
    // The note belongs to that file only.
    host.showingFile("/art/dumps/other.bin");
    EXPECT_EQ(host.title, "other.bin - Quorvane");
    host.showingFile("");
    EXPECT_EQ(host.title, "Quorvane");
}

}  // namespace
}  // namespace qv
