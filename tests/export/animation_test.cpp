// The animated export against the screen: every file written is read back by Pillow, and
// what it shows at a moment equals a snapshot of the same viewing, rendered whole, at the
// same virtual time; frame counts and lengths follow the virtual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/animation_run.h"
#include "app/dispatch.h"
#include "app/export_run.h"
#include "dos/process.h"
#include "export/frame_capture.h"
#include "machine/renderer.h"
#include "screen/screen_capture.h"
#include "support/machine.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using test::Dir;

// Takes the screen whole at the given frames of a viewing, then ends it.
class Snapshots : public ViewObserver {
  public:
    Snapshots(std::vector<uint64_t> frames, double holdMs)
        : frames_(std::move(frames)), holdMs_(holdMs) {}
    void frameStarts(Pc& pc, uint64_t frame) override {
        if (taken.size() == frames_.size() || frame != frames_[taken.size()]) return;
        taken.emplace_back();
        renderScreen(pc.video(), frame, &taken.back());
        if (taken.size() == frames_.size()) pc.process().exitProcess(0);
    }
    void shownWhole(Pc&) override {}
    bool sceneShown(Pc& pc) override {
        pc.pauseMs(holdMs_);
        return true;
    }
    void playEnded(Pc&) override {}
    std::vector<RgbImage> taken;

  private:
    std::vector<uint64_t> frames_;
    double holdMs_;
};

// Default settings with iCE colours off, so that attribute bit 7 blinks.
void prepare(Program& p, const RunOptions& options) {
    ASSERT_TRUE(prepareExportProgram(p, {"quorvane", "-C:N"}, false));
    applyAnimationSettings(p, options);
}

AnimationStats animate(const std::string& file, const std::string& out, const RunOptions& o) {
    test::TestMachine m;
    prepare(m.p, o);
    AnimationStats stats;
    const Result result = animateFile(m.p, file, out, o, false, &stats);
    EXPECT_TRUE(result.ok()) << result;
    return stats;
}

std::vector<RgbImage> snapshots(const std::string& file, const RunOptions& o,
                                const std::vector<uint64_t>& frames) {
    test::TestMachine m;
    prepare(m.p, o);
    Snapshots eye(frames, o.holdMs);
    m.host.observeView(&eye);
    try {
        viewFile(m.p, file);
    } catch (const ProcessExit&) {
    }
    m.host.observeView(nullptr);
    return eye.taken;
}

struct PillowView {
    std::string format;
    int width = 0, height = 0, frames = 0, totalMs = 0;
};

// Pillow's reading of the file, and the pictures it shows at the times (ms from its start)
// as dir/at-<ms>.png.
PillowView readWithPillow(const std::string& file, const std::string& dir,
                          const std::vector<int>& times) {
    std::string command = "/usr/bin/python3 ";
    command += test::sourceDir();
    command += "/tests/export/animation_pillow_read.py '" + file + "' '" + dir + "'";
    for (int t : times) {
        command += ' ';
        command += std::to_string(t);
    }
    PillowView view;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return view;
    char line[256] = {};
    if (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream in(line);
        in >> view.format >> view.width >> view.height >> view.frames >> view.totalMs;
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return view;
}

bool samePicture(const RgbImage& a, const RgbImage& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

std::string textFixture(const Dir& d) {
    // Coloured lines, a blinking word (iCE colours are off) and enough characters that
    // the playback lasts well over a second at 9600 baud.
    std::string text = "\x1b[0m\x1b[2J";
    for (int line = 0; line < 6; ++line) {
        text += "\x1b[1;3" + std::to_string(1 + line % 7) + "mLine " + std::to_string(line) +
                " of the playback, drawn a character at a time\r\n";
    }
    text += "\x1b[0;5;33;44m BLINK \x1b[0m\r\n";
    test::writeFile(d / "play.ans", text);
    return d / "play.ans";
}

std::string gifFixture(const Dir& d) {
    const std::string script =
        "from PIL import Image\n"
        "frames = [Image.new('P', (40, 30), c) for c in (1, 2, 3)]\n"
        "for f in frames: f.putpalette([0,0,0, 255,0,0, 0,255,0, 0,0,255] + [0]*756)\n"
        "frames[0].save('" +
        d / "anim.gif" +
        "', save_all=True, append_images=frames[1:], duration=[300, 200, 500], loop=0)\n";
    test::writeFile(d / "make.py", script);
    EXPECT_EQ(std::system(("/usr/bin/python3 '" + d / "make.py'").c_str()), 0);
    return d / "anim.gif";
}

struct Case {
    const char* name;
    std::string file;
    int baudIndex;  // -1: the settings' (off)
    bool gifExact;  // the GIF shows every frame (no changes closer than two hundredths)
};

TEST(Animation, FramesEqualSnapshotsAtTheSameVirtualTime) {
    if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
        GTEST_SKIP() << "Pillow is not installed";
    Dir d;
    const std::vector<Case> cases = {
        {"text at 9600 baud with a blink", textFixture(d), 5, false},
        {"text shown whole, faded in", textFixture(d), -1, false},
        {"RIPscrip at 57600 baud", test::sourceDir() + "/examples/night_harbour.rip", 9, false},
        {"animated GIF", gifFixture(d), -1, true},
        {"still picture", test::sourceDir() + "/examples/pic-plasma.gif", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions o;
        o.baudIndex = c.baudIndex;
        o.holdMs = 1000;
        for (const char* extension : {"webp", "png", "gif"}) {
            SCOPED_TRACE(extension);
            const std::string out = d / (std::string("out.") + extension);
            const AnimationStats stats = animate(c.file, out, o);
            ASSERT_GT(stats.frames, 0u);
            // Probes half a frame into frames spread over the animation, in the middle of
            // a blink phase for the GIF, whose frames last two hundredths at least.
            const uint64_t first = frameAtMs(stats.startMs + 1);
            const uint64_t count = static_cast<uint64_t>(stats.lengthMs / kFrameMs);
            std::vector<uint64_t> frames;
            for (uint64_t k : {count / 5, count / 2, count * 4 / 5, count - 1}) {
                uint64_t f = first + k;
                if (std::string(extension) == "gif" && !c.gifExact) f = f - f % 16 + 8;
                if (f >= first && f < first + count && (frames.empty() || f > frames.back()))
                    frames.push_back(f);
            }
            std::vector<int> times;
            for (uint64_t f : frames)
                times.push_back(static_cast<int>((f - first + 0.5) * kFrameMs));
            const PillowView view = readWithPillow(out, d.path, times);
            EXPECT_GE(view.frames, 1);
            EXPECT_LE(static_cast<uint64_t>(view.frames), stats.frames + 1);
            EXPECT_NEAR(view.totalMs, stats.lengthMs, kFrameMs);
            const std::vector<RgbImage> expected = snapshots(c.file, o, frames);
            ASSERT_EQ(expected.size(), frames.size());
            for (size_t i = 0; i < frames.size(); ++i) {
                RgbImage got;
                ASSERT_TRUE(readPng(d / ("at-" + std::to_string(times[i]) + ".png"), &got));
                EXPECT_TRUE(samePicture(got, expected[i])) << "at " << times[i] << " ms";
            }
        }
    }
}

// The blink of the VGA: attribute bit 7 hides its characters for 16 frames, then shows them
// for 16, so a held screen with blinking text changes every 16 frames.
TEST(Animation, HeldBlinkingTextChangesEverySixteenFrames) {
    if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
        GTEST_SKIP() << "Pillow is not installed";
    Dir d;
    RunOptions o;
    o.holdMs = 16 * 8 * kFrameMs;  // eight blink phases
    test::writeFile(d / "blink.ans", "\x1b[5;31mblink\x1b[0m");
    const AnimationStats stats = animate(d / "blink.ans", d / "blink.png", o);
    const PillowView view = readWithPillow(d / "blink.png", d.path, {});
    EXPECT_EQ(view.format, "PNG");
    // The frames of the hold: seven or eight phases changes apart, after the fade-in.
    const int phaseMs = static_cast<int>(16 * kFrameMs);
    std::string script =
        "from PIL import Image\nim = Image.open('" + d / "blink.png" +
        "')\nfor i in range(im.n_frames):\n    im.seek(i); im.load(); print(im.info['duration'])\n";
    test::writeFile(d / "durations.py", script);
    FILE* pipe = popen(("/usr/bin/python3 '" + d / "durations.py'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<double> durations;
    for (double ms = 0; std::fscanf(pipe, "%lf", &ms) == 1;) durations.push_back(ms);
    pclose(pipe);
    ASSERT_GE(durations.size(), 8u);
    // The last frames alternate hidden and shown, each one phase long (within a ms of
    // rounding), but for the last, which ends with the hold.
    for (size_t i = durations.size() - 7; i + 1 < durations.size(); ++i)
        EXPECT_NEAR(durations[i], phaseMs, 1) << i;
    EXPECT_NEAR(view.totalMs, stats.lengthMs, kFrameMs);
}

// A viewer that waits for a key it never gets (a failure box) would run the virtual clock
// for ever: a screen still for a quarter of an hour outside a hold ends the export.
TEST(Animation, AViewingThatWaitsForEverIsEnded) {
    Dir d;
    test::TestMachine m;
    AnimationWriter writer([] { return makeGifEncoder(); }, d / "wait.gif");
    FrameCapture capture(writer, {});
    m.pc.video().setCursorVisible(true);  // a blinking cursor is no sign of progress
    m.host.observeView(&capture);
    capture.start();
    EXPECT_THROW(m.pc.pauseMs(60 * 60 * 1000), ProcessExit);
    m.host.observeView(nullptr);
    EXPECT_FALSE(capture.done());
    EXPECT_NE(capture.result().reason.find("stopped before showing"), std::string::npos);
    EXPECT_LT(m.pc.nowMs(), 16 * 60 * 1000);
    EXPECT_FALSE(std::filesystem::exists(d / "wait.gif"));
}

}  // namespace
}  // namespace qv
