// The animation writer's frames and timing, through an encoder that records what it is
// given: durations rounded without drift, identical frames merged, frames too short for
// the format carried into the next, long stills split.
#include "export/animation_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "machine/host.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

struct Written {
    FrameRect rect;
    int units = 0;
    std::vector<uint32_t> pixels;
};

class RecordingEncoder : public AnimationEncoder {
  public:
    RecordingEncoder(int unit, int least, int most, std::vector<Written>* out)
        : unit_(unit), least_(least), most_(most), out_(out) {}
    int unitMs() const override { return unit_; }
    int minUnits() const override { return least_; }
    int maxUnits() const override { return most_; }
    Result begin(ReplacingFile&, int, int) override { return kViewOk; }
    Result addFrame(const uint32_t* pixels, const FrameRect& rect, int units) override {
        out_->push_back(
            {rect, units, std::vector<uint32_t>(pixels, pixels + rect.width * rect.height)});
        return kViewOk;
    }
    Result finish() override { return kViewOk; }

  private:
    int unit_, least_, most_;
    std::vector<Written>* out_;
};

struct Rig {
    Rig(int unit, int least, int most = 65535)
        : writer([=, this] { return std::make_unique<RecordingEncoder>(unit, least, most, &out); },
                 dir / "a.anim") {
        canvas.width = 8;
        canvas.height = 4;
        canvas.pixels.assign(32, 0);
    }
    test::Dir dir;
    std::vector<Written> out;
    RgbImage canvas;
    AnimationWriter writer;
};

int64_t sumUnits(const std::vector<Written>& frames) {
    int64_t sum = 0;
    for (const Written& w : frames) sum += w.units;
    return sum;
}

// A change every frame of the VGA for 20 minutes: each frame's start stays within one unit
// of its true time, and the whole lasts what the frames did.
TEST(AnimationWriter, DurationsFollowTheClockWithoutDrift) {
    struct Case {
        int unit, least;
    } cases[] = {{10, 1}, {1, 1}, {10, 2}};
    for (const Case& c : cases) {
        Rig rig(c.unit, c.least);
        const uint64_t frames = 70 * 60 * 20;
        for (uint64_t f = 0; f < frames; ++f) {
            rig.canvas.pixels[f % 32] = static_cast<uint32_t>(f);
            ASSERT_TRUE(rig.writer.frame(rig.canvas, {0, 0, 8, 4}, 1000.0 + f * kFrameMs).ok());
        }
        ASSERT_TRUE(rig.writer.finish(rig.canvas, 1000.0 + frames * kFrameMs).ok());
        double start = 0;
        for (const Written& w : rig.out) {
            EXPECT_GE(w.units, c.least);
            // Each start lies within a unit (or a carried frame) of a VGA frame boundary.
            const double frame = std::round(start / kFrameMs);
            EXPECT_LE(std::abs(start - frame * kFrameMs), c.unit * c.least) << start;
            start += w.units * c.unit;
        }
        EXPECT_NEAR(static_cast<double>(sumUnits(rig.out) * c.unit), frames * kFrameMs, c.unit)
            << c.unit << " " << c.least;
        if (c.least == 1) {
            EXPECT_EQ(rig.out.size(), frames);
        }
    }
}

TEST(AnimationWriter, IdenticalFramesMergeAndOnlyTheChangeIsWritten) {
    Rig rig(1, 1);
    ASSERT_TRUE(rig.writer.frame(rig.canvas, {0, 0, 8, 4}, 0).ok());
    for (int f = 1; f < 10; ++f) ASSERT_TRUE(rig.writer.frame(rig.canvas, {}, f * 100.0).ok());
    rig.canvas.pixels[2 * 8 + 5] = 0xABCDEF;
    ASSERT_TRUE(rig.writer.frame(rig.canvas, {5, 2, 1, 1}, 1000).ok());
    ASSERT_TRUE(rig.writer.finish(rig.canvas, 1500).ok());
    ASSERT_EQ(rig.out.size(), 2u);
    EXPECT_EQ(rig.out[0].units, 1000);
    EXPECT_EQ(rig.out[0].rect.width, 8);
    EXPECT_EQ(rig.out[1].units, 500);
    EXPECT_EQ(rig.out[1].rect.x, 5);
    EXPECT_EQ(rig.out[1].pixels, std::vector<uint32_t>{0xABCDEF});
}

// A GIF frame must last two hundredths: a change 14 ms after the last is shown once the
// frame before has lasted that long, and no change is lost, the last one included.
TEST(AnimationWriter, ChangesOfTooShortFramesAreCarriedNotLost) {
    Rig rig(10, 2);
    ASSERT_TRUE(rig.writer.frame(rig.canvas, {0, 0, 8, 4}, 0).ok());
    const struct {
        int pixel;
        double ms;
    } changes[] = {{0, 14}, {31, 29}, {8, 43}, {9, 100}, {10, 107}};
    for (const auto& c : changes) {
        rig.canvas.pixels[c.pixel] = static_cast<uint32_t>(c.ms);
        ASSERT_TRUE(rig.writer.frame(rig.canvas, {c.pixel % 8, c.pixel / 8, 1, 1}, c.ms).ok());
    }
    ASSERT_TRUE(rig.writer.finish(rig.canvas, 150).ok());
    std::vector<uint32_t> shown(32, 0);
    int64_t at = 0;
    for (const Written& w : rig.out) {
        EXPECT_GE(w.units, 2);
        // Nothing shows before its time by more than one frame of the format.
        for (const auto& c : changes)
            for (int y = 0; y < w.rect.height; ++y)
                for (int x = 0; x < w.rect.width; ++x)
                    if ((w.rect.y + y) * 8 + w.rect.x + x == c.pixel &&
                        w.pixels[y * w.rect.width + x] == static_cast<uint32_t>(c.ms)) {
                        EXPECT_GE(at * 10, c.ms - 20);
                    }
        for (int y = 0; y < w.rect.height; ++y)
            for (int x = 0; x < w.rect.width; ++x)
                shown[(w.rect.y + y) * 8 + w.rect.x + x] = w.pixels[y * w.rect.width + x];
        at += w.units;
    }
    EXPECT_EQ(shown, rig.canvas.pixels);
    EXPECT_EQ(sumUnits(rig.out), 15);
}

TEST(AnimationWriter, AStillLongerThanAFrameMayLastIsSplit) {
    Rig rig(10, 2, 100);
    ASSERT_TRUE(rig.writer.frame(rig.canvas, {0, 0, 8, 4}, 0).ok());
    ASSERT_TRUE(rig.writer.finish(rig.canvas, 2500).ok());
    ASSERT_EQ(rig.out.size(), 3u);
    EXPECT_EQ(sumUnits(rig.out), 250);
    EXPECT_EQ(rig.out[2].rect.width * rig.out[2].rect.height, 1);
}

}  // namespace
}  // namespace qv
