// The line viewer, driven in-process frame by frame: held keys, pages, auto scroll, the
// text sizes, the colour types and the blink switch.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/text_test_support.h"
#include "support/viewers.h"
#include "view/text/text_viewer.h"

namespace qv {
namespace {

using namespace texttest;

// The in-process rig with auto scroll, smooth scroll, animation and ice colour off, and font,
// resolution and colour type all 0. Each frame appends the top line shown.
struct LineRig : Rig {
    explicit LineRig(MachineConfig m = {}) : Rig(m) {
        p.settings.setAutoScroll(false);
        p.settings.setSmoothScroll(false);
        p.settings.setAnimation(false);
        p.settings.setFontIndex(0);
        p.settings.setResolution(0);
        p.settings.setColorType(0);
        p.settings.setIceColor(false);
        // shown[i] holds the line at frame i + 1. at() depends on this indexing.
        host.onFrame = [this](Pc&) { shown.push_back(shownLine(*this)); };
    }
    // Views a file of numbered lines; Esc ends it at the given frame.
    int view(int lineCount, long escFrame) {
        // Keys must be scheduled before this call. viewTextFile blocks until the Esc tapped at
        // escFrame.
        write("tall.ans", numberedLines(lineCount));
        host.tap(host.frameTime(escFrame), kScEsc);
        return viewTextFile(p, "tall.ans").code;
    }
    void hold(uint8_t code, long fromFrame, long toFrame) {
        host.press(host.frameTime(fromFrame), code);
        host.release(host.frameTime(toFrame), code);
    }
    // The line shown at the start of a frame (index = frames counted so far).
    int at(long frame) const { return shown.at(static_cast<size_t>(frame - 1)); }

    std::vector<int> shown;
};

TEST(LineViewer, HeldDownMovesOneLinePerFrame) {
    LineRig rig;
    rig.hold(kScDown, 10, 30);
    EXPECT_EQ(rig.view(100, 40), kViewOk);
    EXPECT_EQ(shownLine(rig), 20);
    // A pass copies the screen, then moves: a frame shows the moves of the passes before.
    for (long f = 11; f <= 31; ++f) EXPECT_EQ(rig.at(f), f - 11) << f;
    // The keyboard hook is gone once the viewer returns.
    EXPECT_FALSE(rig.pc.keyboard().hookInstalled());
}

TEST(LineViewer, PagesLandOnTheEnds) {
    LineRig rig;
    rig.hold(kScPgDn, 5, 25);
    // Three frames of Up move 75 to 72. The held PgUp then returns the view to 0.
    rig.hold(kScUp, 40, 43);
    rig.hold(kScPgUp, 50, 70);
    rig.view(100, 80);
    EXPECT_EQ(rig.at(20), 75);  // the last screenful exactly
    EXPECT_EQ(rig.at(45), 72);
    EXPECT_EQ(rig.at(75), 0);
}

TEST(LineViewer, HomeAndEnd) {
    LineRig rig;
    rig.hold(kScEnd, 5, 6);
    rig.hold(kScHome, 10, 11);
    rig.view(100, 15);
    // End jumps to 100 - 25 = 75 and Home jumps back to 0.
    EXPECT_EQ(rig.at(8), 75);
    EXPECT_EQ(rig.at(13), 0);
}

TEST(LineViewer, AutoScrollStopsAtTheEnd) {
    LineRig rig;
    rig.p.settings.setAutoScroll(true);
    rig.hold(kScUp, 120, 121);  // after the end: autoscroll is off, so Up stays
    rig.view(100, 140);
    // Auto scroll moves one line per frame. At frame 100 it is clamped at 75 and switches itself
    // off.
    EXPECT_EQ(rig.at(30), 28);
    EXPECT_EQ(rig.at(100), 75);
    EXPECT_EQ(rig.at(135), 74);
    EXPECT_TRUE(rig.p.settings.autoScroll());  // only Alt+A changes the setting
}

TEST(LineViewer, UpAtTheTopStopsAutoScroll) {
    LineRig rig;
    rig.p.settings.setAutoScroll(true);
    rig.host.press(0, kScUp);
    rig.host.release(rig.host.frameTime(3), kScUp);
    rig.view(100, 20);
    EXPECT_EQ(shownLine(rig), 0);
}

TEST(LineViewer, AltATogglesAutoScrollAndTheSetting) {
    LineRig rig;
    rig.host.press(rig.host.frameTime(5), kScAlt);
    rig.host.tap(rig.host.frameTime(6), kScA, 20);
    rig.host.release(rig.host.frameTime(9), kScAlt);
    rig.view(100, 30);
    EXPECT_TRUE(rig.p.settings.autoScroll());
    EXPECT_GT(shownLine(rig), 15);
}

TEST(LineViewer, ShortTextDoesNotMove) {
    LineRig rig;
    rig.hold(kScDown, 5, 20);
    rig.hold(kScEnd, 25, 26);
    // 25 lines fit the 25 rows exactly, so neither Down nor End moves the view.
    rig.view(25, 30);
    EXPECT_EQ(shownLine(rig), 0);
    // The last row, 24, shows L00024.
    EXPECT_EQ(rig.rowText(24, 0, 6), "L00024");
}

// The screen sizes seen after each F3.
std::vector<std::pair<int, int>> sizesThroughF3(MachineConfig machine, int presses) {
    LineRig rig(machine);
    std::vector<std::pair<int, int>> sizes;
    // Presses every 10 frames from frame 10. The Esc comes 10 frames after the last press.
    for (int i = 0; i < presses; ++i) rig.host.tap(rig.host.frameTime(10 + 10 * i), kScF3, 30);
    // This replaces LineRig's recorder, so shown stays empty. A size is added only when it
    // changes, so repeated frames collapse into one entry.
    rig.host.onFrame = [&](Pc& pc) {
        std::pair<int, int> s{pc.video().textColumns(), pc.video().textRows()};
        if (sizes.empty() || sizes.back() != s) sizes.push_back(s);
    };
    rig.view(100, 20 + 10 * presses);
    return sizes;
}

TEST(LineViewer, F3CyclesTheSizesWithoutVesa) {
    MachineConfig m;
    m.vesa = false;
    std::vector<std::pair<int, int>> expected = {{80, 25}, {80, 28}, {80, 43}, {80, 50}, {80, 25}};
    EXPECT_EQ(sizesThroughF3(m, 4), expected);
}

TEST(LineViewer, F3CyclesTheSizesWithVesa) {
    std::vector<std::pair<int, int>> expected = {{80, 25},  {80, 28},  {80, 43},
                                                 {80, 50},  {132, 25}, {132, 43},
                                                 {132, 50}, {132, 60}, {80, 25}};
    EXPECT_EQ(sizesThroughF3(MachineConfig{}, 8), expected);
}

TEST(LineViewer, WideSizesCentreTheText) {
    LineRig rig;
    // Font index 7 gives 132x60, as the asserts below check.
    rig.p.settings.setFontIndex(7);
    rig.hold(kScDown, 5, 8);
    rig.view(100, 15);
    ASSERT_EQ(rig.video().textColumns(), 132);
    ASSERT_EQ(rig.video().textRows(), 60);
    EXPECT_EQ(rig.rowText(0, 26, 6), "L00003");
    EXPECT_EQ(rig.rowText(59, 26, 6), "L00062");
    EXPECT_EQ(rig.rowText(0, 0, 26), std::string(26, ' '));  // as the mode set left them
    EXPECT_EQ(rig.rowText(0, 106, 26), std::string(26, ' '));
}

TEST(LineViewer, F3StartsAtTheTopAndKeepsTheSize) {
    LineRig rig;
    rig.hold(kScDown, 5, 15);
    rig.host.tap(rig.host.frameTime(20), kScF3, 30);
    rig.view(100, 40);
    EXPECT_EQ(shownLine(rig), 0);
    EXPECT_EQ(rig.p.settings.fontIndex(), 1);
}

// DAC register as (r, g, b).
std::array<uint8_t, 3> dac(Rig& rig, int reg) {
    // The DAC array holds three bytes per register, so register n starts at n * 3.
    const auto& d = rig.video().dac();
    return {d[reg * 3], d[reg * 3 + 1], d[reg * 3 + 2]};
}

TEST(LineViewer, F4CyclesTheColourTypes) {
    LineRig rig;
    std::vector<std::array<uint8_t, 3>> seen;  // registers 7, 56, 63, 1 at chosen frames
    std::array<uint8_t, 768> ansi{};
    rig.host.onFrame = [&](Pc&) {
        long f = rig.host.frames;
        // The palette is copied at frame 5, before the first F4 at frame 10, as the Ansi
        // reference.
        if (f == 5) ansi = rig.video().dac();
        // The F4 presses fall at frames 10, 110 and 210. Samples at 100, 200 and 300 show gray,
        // ascii, then ansi, five registers each, 15 in all.
        if (f == 100 || f == 200 || f == 300)
            for (int reg : {7, 56, 63, 1, 0}) seen.push_back(dac(rig, reg));
    };
    for (int i = 0; i < 3; ++i) rig.host.tap(rig.host.frameTime(10 + 100 * i), kScF4, 30);
    rig.view(100, 320);
    using C = std::array<uint8_t, 3>;
    std::vector<C> expected = {
        C{42, 42, 42}, C{21, 21, 21}, C{63, 63, 63}, C{21, 21, 21}, C{0, 0, 0},  // Gray
        C{42, 42, 42}, C{42, 42, 42}, C{42, 42, 42}, C{42, 42, 42}, C{0, 0, 0},  // Ascii
    };
    ASSERT_EQ(seen.size(), 15u);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(seen[i], expected[i]) << i;
    for (size_t i = 10; i < 15; ++i) {  // back to Ansi: the mode's own palette
        int reg = std::array<int, 5>{7, 56, 63, 1, 0}[i - 10];
        EXPECT_EQ(seen[i], (C{ansi[reg * 3], ansi[reg * 3 + 1], ansi[reg * 3 + 2]})) << reg;
    }
    // Three presses bring the colour type back round to 0, and the setting follows it.
    EXPECT_EQ(rig.p.settings.colorType(), 0);
    EXPECT_EQ(ansi[1 * 3], 0);  // Ansi blue is not the flat grey
}

TEST(LineViewer, AltISwitchesBlinkAndIceColour) {
    LineRig rig;
    std::vector<bool> blink;
    rig.host.onFrame = [&](Pc& pc) {
        // Samples fall before the first Alt+I (frame 10), between the two presses, and after the
        // second (frame 40).
        if (rig.host.frames == 5 || rig.host.frames == 30 || rig.host.frames == 60)
            blink.push_back(pc.video().blink());
    };
    for (long f : {10L, 40L}) {
        rig.host.press(rig.host.frameTime(f), kScAlt);
        rig.host.tap(rig.host.frameTime(f + 1), kScI, 30);
        rig.host.release(rig.host.frameTime(f + 5), kScAlt);
    }
    rig.host.tap(rig.host.frameTime(20), kScI, 30);  // I without Alt does nothing
    rig.view(100, 70);
    EXPECT_EQ(blink, (std::vector<bool>{true, false, true}));
    // Two toggles leave the ice colour setting off again.
    EXPECT_FALSE(rig.p.settings.iceColor());
}

TEST(LineViewer, IceColourSettingStartsWithBrightBackgrounds) {
    LineRig rig;
    rig.p.settings.setIceColor(true);
    // Starting with ice colour on turns blink off from the first frame, with the cursor hidden.
    rig.view(10, 5);
    EXPECT_FALSE(rig.video().blink());
    EXPECT_FALSE(rig.video().cursorVisible());
}

TEST(TextViewer, MissingFileGivesResult2) {
    Rig rig;
    // A missing file returns kViewOpenFailed without leaving the keyboard hook installed.
    EXPECT_EQ(viewTextFile(rig.p, "no-such-file.ans"), kViewOpenFailed);
    EXPECT_FALSE(rig.pc.keyboard().hookInstalled());
}

TEST(TextViewer, EscWhileFillingLeavesAtOnce) {
    LineRig rig;
    // With a 5 ms character delay, 1000 lines take far longer to fill than the Esc at 200 ms
    // allows.
    rig.p.charDelay = 5;
    rig.host.press(200, kScEsc);
    rig.host.release(300, kScEsc);
    rig.write("tall.ans", numberedLines(1000));
    EXPECT_EQ(viewTextFile(rig.p, "tall.ans"), kViewOk);
    // The viewer returns soon after the Esc, before 400 ms, with nothing drawn on row 0.
    EXPECT_LT(rig.pc.nowMs(), 400);
    EXPECT_EQ(rig.rowText(0, 0, 6), std::string(6, ' '));  // nothing shown
    EXPECT_FALSE(rig.pc.keyboard().hookInstalled());
}

TEST(TextViewer, ColoursDoNotCarryOverToTheNextFile) {
    LineRig rig;
    rig.write("red.ans", "\x1b[1;31;44mred");
    rig.write("plain.ans", "plain");
    rig.host.tap(rig.host.frameTime(5), kScEsc);
    viewTextFile(rig.p, "red.ans");
    // ESC[1;31;44m is bright red on blue: 0x1 << 4 | 0xC = 0x1C.
    EXPECT_EQ(rig.attrAt(0, 0), 0x1C);
    // The Esc is scheduled after the frames the first view used. The plain file then shows the
    // default attribute 0x07.
    rig.host.tap(rig.host.frameTime(rig.host.frames + 5), kScEsc);
    viewTextFile(rig.p, "plain.ans");
    EXPECT_EQ(rig.attrAt(0, 0), 0x07);
}

}  // namespace
}  // namespace qv
