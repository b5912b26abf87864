// Short taps between the backends and the keyboard: a program that looks at the keys held
// once a frame, after each call into the backend, sees every tap down at exactly one look
// per frame it was held, whatever the calls and frames the press and release came in.
#include "backends/key_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_host.h"
#include "machine/key_codes.h"
#include "machine/keyboard.h"
#include "machine/pc.h"

namespace qv {
namespace {

// The keys held, as a viewer's keyboard hook keeps them.
class HeldKeys : public KeyboardHook {
  public:
    void onScanCode(uint8_t code) override {
        if (code == 0xE0) return;
        held[code & 0x7F] = (code & 0x80) == 0;
    }
    bool held[128] = {};
};

// A key of Down pressed or released in a frame.
struct Key {
    bool down;
    uint64_t frame;
};
// One call into the backend: its frame and the keys that arrive during it.
struct Call {
    uint64_t frame;
    std::vector<Key> keys;
};

// Runs the calls and returns what the program sees of Down after each: '1' held, '0' not.
std::string looks(const std::vector<Call>& calls) {
    Keyboard keyboard;
    HeldKeys hook;
    keyboard.installHook(&hook);
    KeyFeed feed;
    std::string seen;
    for (const Call& c : calls) {
        feed.beginCall(keyboard, c.frame);
        for (const Key& k : c.keys) feed.key(keyboard, scan::kDown, true, k.down, k.frame);
        seen += hook.held[scan::kDown] ? '1' : '0';
    }
    return seen;
}

TEST(KeyFeed, EveryTapIsSeenDownAtOneLookAtLeast) {
    struct Case {
        const char* what;
        std::vector<Call> calls;
        const char* seen;
    } cases[] = {
        {"pressed and released in one frame wait",
         {{0, {{true, 0}, {false, 0}}}, {1, {}}, {2, {}}},
         "100"},
        {"released after the frame turned, in the call of the press",
         {{0, {{true, 0}, {false, 1}}}, {1, {}}, {2, {}}},
         "100"},
        {"several calls in one frame: the release waits for the next frame",
         {{0, {{true, 0}, {false, 0}}}, {0, {}}, {0, {}}, {1, {}}},
         "1110"},
        {"a release in a later call and frame goes at once",
         {{0, {{true, 0}}}, {1, {{false, 1}}}},
         "10"},
        {"a release in a later call of the same frame waits for the next frame",
         {{0, {{true, 0}}}, {0, {{false, 0}}}, {1, {}}},
         "110"},
        {"two taps in one call are seen as two",
         {{0, {{true, 0}, {false, 0}, {true, 0}, {false, 0}}}, {1, {}}, {2, {}}, {3, {}}},
         "1010"},
    };
    for (const Case& c : cases) EXPECT_EQ(looks(c.calls), c.seen) << c.what;
}

TEST(KeyFeed, KeysAfterAWaitingReleaseKeepTheirOrder) {
    // Shift tapped before a letter within one frame: the letter comes unshifted.
    Keyboard keyboard;
    KeyFeed feed;
    feed.beginCall(keyboard, 0);
    feed.key(keyboard, 0x2A, false, true, 0);
    feed.key(keyboard, 0x2A, false, false, 0);
    feed.key(keyboard, 0x1E, false, true, 0);
    EXPECT_FALSE(keyboard.keyWaiting());
    feed.beginCall(keyboard, 1);
    EXPECT_EQ(keyboard.takeKey(), 0x1E61);
    EXPECT_FALSE(feed.waiting());
}

TEST(KeyFeed, WheelStepsAreTapsAFrameApart) {
    Keyboard keyboard;
    HeldKeys hook;
    keyboard.installHook(&hook);
    KeyFeed feed;
    feed.taps(scan::kUp, true, 3, 0);
    std::string seen;
    for (uint64_t frame = 0; frame < 8; ++frame) {
        feed.beginCall(keyboard, frame);
        seen += hook.held[scan::kUp] ? '1' : '0';
    }
    EXPECT_EQ(seen, "10101000");
}

// The headless backend's key scripts: a tap of 5 ms moves a viewer that reads the keys held
// once a frame, as a tap of 100 ms does.
TEST(KeyFeed, ScriptedTapShorterThanAFrameIsSeenHeadless) {
    HeadlessHost host;
    host.setEndsRun(false);
    std::string error;
    ASSERT_TRUE(host.loadScript("wait:103 +Down wait:5 -Down wait:100 +Down -Down", &error))
        << error;
    Pc pc(host);
    HeldKeys hook;
    pc.keyboard().installHook(&hook);
    int framesDown = 0;
    for (int frame = 0; frame < 30; ++frame) {
        pc.waitRetrace();
        framesDown += hook.held[scan::kDown];
    }
    EXPECT_EQ(framesDown, 2);
    EXPECT_FALSE(hook.held[scan::kDown]);
}

}  // namespace
}  // namespace qv
