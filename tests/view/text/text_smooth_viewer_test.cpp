// Momentum scrolling: glideScroll's arithmetic on its own, and the smooth viewer frame by
// frame (the position is read back from the screen: line shown on top x 16 + row scan).
#include <gtest/gtest.h>

#include <vector>

#include "support/text_test_support.h"
#include "support/viewers.h"
#include "view/glide.h"
#include "view/text/text_viewer.h"

namespace qv {
namespace {

using namespace texttest;

TEST(Glide, HalfRoundsTowardMinusInfinity) {
    EXPECT_EQ(glideHalf(-7), -4);
    EXPECT_EQ(glideHalf(7), 3);
    EXPECT_EQ(glideHalf(-30), -15);
    EXPECT_EQ(glideHalf(0), 0);
}

TEST(Glide, EdgeRules) {
    struct Case {
        int32_t position, velocity;
        bool bounce;
        int32_t position2, velocity2;
        GlideEdge edge;
    } cases[] = {
        {990, 30, true, 980, -14, GlideEdge::End},  // 1020 mirrored at 1000
        {990, 20, true, 990, -9, GlideEdge::End},   // 1010 mirrored
        {990, 30, false, 999, 0, GlideEdge::End},   // stops at max - 1
        {10, -30, true, 20, 14, GlideEdge::Start},  // -20 mirrored at 0
        {10, -7, true, 3, -7, GlideEdge::None},
        {3, -7, true, 4, 3, GlideEdge::Start},     // -(-4 + 1)
        {10, -30, false, 1, 0, GlideEdge::Start},  // stops at 1
        {1000, 0, true, 1000, 0, GlideEdge::None},
    };
    for (const Case& c : cases) {
        GlideAxis a{c.position, c.velocity, 1000};
        EXPECT_EQ(glideMove(a, c.bounce), c.edge) << c.position << " " << c.velocity;
        EXPECT_EQ(a.position, c.position2) << c.position << " " << c.velocity;
        EXPECT_EQ(a.velocity, c.velocity2) << c.position << " " << c.velocity;
    }
}

TEST(Glide, KeysAccelerateEveryOtherFrameAndRestAtTheEnds) {
    GlideAxis a{0, 0, 100000};
    EXPECT_TRUE(glideAccelerate(a, true, false, 1, 30));  // at 0 pushing back: stays
    EXPECT_EQ(a.velocity, 0);
    for (int frame = 1; frame <= 70; ++frame)
        glideScroll(a, false, true, true, true, frame & 1, 30);
    EXPECT_EQ(a.velocity, 30);
    a = GlideAxis{1000, 1, 1000};
    glideAccelerate(a, false, true, 1, 30);
    EXPECT_EQ(a.velocity, 0);
    // Without an arrow used the view keeps its speed; with one it slows.
    a = GlideAxis{0, 5, 1000};
    glideScroll(a, false, false, false, false, 1, 30);
    EXPECT_EQ(a.velocity, 5);
    glideScroll(a, false, false, true, false, 1, 30);
    EXPECT_EQ(a.velocity, 4);
    glideScroll(a, false, false, true, false, 0, 30);
    EXPECT_EQ(a.velocity, 4);
}

struct SmoothRig : Rig {
    explicit SmoothRig(int lineCount) : lines(lineCount) {
        p.settings.setSmoothScroll(true);
        p.settings.setAutoScroll(false);
        p.settings.setAnimation(false);
        p.settings.setFontIndex(0);
        p.settings.setResolution(0);
        p.settings.setBouncing(true);
        write("tall.ans", numberedLines(lineCount));
        host.onFrame = [this](Pc& pc) {
            int line = shownLine(*this);
            positions.push_back(line < 0 ? 0 : line * 16 + pc.video().presetRowScan());
        };
    }
    int view(long escFrame) {
        host.tap(host.frameTime(escFrame), kScEsc);
        return viewTextFile(p, "tall.ans").code;
    }
    int maxPosition() const { return (lines - 25) * 16; }
    // Position after pass f (1-based): frame f + 1 shows it.
    int positionAfter(long pass) const { return positions.at(static_cast<size_t>(pass)); }
    int velocityOf(long pass) const {
        return positionAfter(pass) - (pass == 1 ? 0 : positionAfter(pass - 1));
    }

    int lines;
    std::vector<int> positions;
};

TEST(SmoothViewer, HeldDownReaches30AfterSixtyFrames) {
    SmoothRig rig(400);
    // The viewer clears arrowUsed at entry, so the press comes after its first frame and
    // counts from pass 2, a frame without a step (d = 0).
    rig.host.press(rig.host.frameTime(1), kScDown);
    rig.host.release(rig.host.frameTime(81), kScDown);
    rig.view(150);
    for (long pass = 1; pass <= 80; ++pass) {
        int expected = std::min<int>(30, static_cast<int>((pass - 1) / 2));
        ASSERT_EQ(rig.velocityOf(pass), expected) << pass;
    }
    EXPECT_EQ(rig.velocityOf(61), 30);  // 60 frames held
    EXPECT_EQ(rig.velocityOf(60), 29);
    // Released: one less every other frame until it rests.
    int v = 30;  // the release arrives during pass 81, which still sees Down
    for (long pass = 82; pass <= 140; ++pass) {
        if (pass & 1) v = std::max(v - 1, 0);
        ASSERT_EQ(rig.velocityOf(pass), v) << pass;
    }
    EXPECT_EQ(rig.velocityOf(145), 0);
}

TEST(SmoothViewer, BounceAtTheEndHalvesTheSpeed) {
    SmoothRig rig(95);  // maxPosition 1120, passed at full speed
    rig.host.press(rig.host.frameTime(1), kScDown);
    rig.host.release(rig.host.frameTime(80), kScDown);
    rig.view(120);
    long bounce = 0;
    for (long pass = 2; pass < 80 && bounce == 0; ++pass)
        if (rig.positionAfter(pass) < rig.positionAfter(pass - 1)) bounce = pass;
    ASSERT_GT(bounce, 0);
    int before = rig.positionAfter(bounce - 1);
    ASSERT_EQ(rig.velocityOf(bounce - 1), 30);
    EXPECT_EQ(rig.positionAfter(bounce), 2 * rig.maxPosition() - (before + 30));
    // The next pass moves by -14, plus one when Down (still held) pushes on a step frame.
    int step = (bounce + 1) & 1;
    EXPECT_EQ(rig.velocityOf(bounce + 1), -14 + step);
    for (int pos : rig.positions) EXPECT_LE(pos, rig.maxPosition());
}

TEST(SmoothViewer, AutoScrollWithoutArrowsStopsJustBeforeTheEnd) {
    SmoothRig rig(100);
    rig.p.settings.setAutoScroll(true);
    rig.view(300);
    EXPECT_EQ(rig.positions.back(), rig.maxPosition() - 1);
    EXPECT_EQ(rig.velocityOf(3), 2);
    EXPECT_EQ(rig.positionAfter(250), rig.maxPosition() - 1);
}

TEST(SmoothViewer, WithoutBouncingTheViewStopsBeforeTheEnds) {
    SmoothRig rig(100);
    rig.p.settings.setBouncing(false);
    rig.host.press(rig.host.frameTime(1), kScDown);
    rig.host.release(rig.host.frameTime(100), kScDown);  // passes the end at full speed
    rig.host.press(rig.host.frameTime(101), kScUp);
    rig.host.release(rig.host.frameTime(102), kScUp);  // an arrow: the glide slows
    rig.view(300);
    // Down held at the end: it rests at maxPosition; the release leaves it there.
    EXPECT_EQ(rig.positionAfter(99), rig.maxPosition());
    EXPECT_LE(rig.positions.back(), rig.maxPosition());
    for (int pos : rig.positions) EXPECT_LE(pos, rig.maxPosition());
}

TEST(SmoothViewer, PagesHomeAndEnd) {
    SmoothRig rig(200);
    auto& h = rig.host;
    h.tap(h.frameTime(5), kScPgDn, 30);
    h.tap(h.frameTime(20), kScPgDn, 30);
    h.tap(h.frameTime(35), kScEnd, 1);
    h.tap(h.frameTime(50), kScPgUp, 30);
    h.tap(h.frameTime(65), kScHome, 1);
    h.tap(h.frameTime(80), kScEnd, 1);
    h.tap(h.frameTime(95), kScPgDn, 30);
    rig.view(110);
    EXPECT_EQ(rig.positionAfter(18), 24 * 16);
    EXPECT_EQ(rig.positionAfter(33), 48 * 16);
    EXPECT_EQ(rig.positionAfter(48), rig.maxPosition());
    EXPECT_EQ(rig.positionAfter(63), rig.maxPosition() - 24 * 16);
    EXPECT_EQ(rig.positionAfter(78), 0);
    EXPECT_EQ(rig.positionAfter(108), rig.maxPosition());  // PgDn at the end stays
}

TEST(SmoothViewer, A26LineTextMovesBySixteenScanLines) {
    SmoothRig rig(26);
    int shifted = 0;
    rig.host.onFrame = [&](Pc& pc) {
        int rowScan = pc.video().presetRowScan();
        if (rowScan > 0 && shownLine(rig) == 0) {
            ++shifted;  // the 26th line shows under the shifted screen
            EXPECT_EQ(rig.rowText(25, 0, 6), "L00025");
        }
        rig.positions.push_back(shownLine(rig) * 16 + rowScan);
    };
    rig.host.press(0, kScDown);
    rig.host.release(rig.host.frameTime(40), kScDown);
    rig.view(60);
    EXPECT_GT(shifted, 0);
    EXPECT_EQ(*std::max_element(rig.positions.begin(), rig.positions.end()), 16);
}

TEST(SmoothViewer, EightyByFiftyUsesTheLineViewer) {
    SmoothRig rig(200);
    rig.p.settings.setFontIndex(3);
    rig.host.press(0, kScDown);
    rig.host.release(rig.host.frameTime(10), kScDown);
    rig.view(20);
    EXPECT_EQ(rig.video().textRows(), 50);
    for (int pos : rig.positions) EXPECT_EQ(pos % 16, 0);  // whole lines only
    EXPECT_EQ(shownLine(rig), 9);                          // passes 1-9 see Down
}

}  // namespace
}  // namespace qv
