#include "backends/real_clock_host.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "machine/key_codes.h"
#include "machine/pc.h"

namespace qv {

namespace {

// The command line as one argument of sh -c.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

RealClockHost::RealClockHost() : start_(std::chrono::steady_clock::now()) {}

double RealClockHost::nowMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
}

void RealClockHost::pause(Pc& pc, double ms) {
    runUntil(pc, nowMs() + std::max(0.0, ms), false);
}

void RealClockHost::waitRetrace(Pc& pc) {
    runUntil(pc, nextFrameMs(nowMs()), false);
}

void RealClockHost::idle(Pc& pc) {
    runUntil(pc, nextFrameMs(nowMs()), true);
}

void RealClockHost::runUntil(Pc& pc, double deadlineMs, bool stopOnKey) {
    // Since the last call returned, the program has had its look at the keys held: releases
    // and wheel steps that waited for that go to the keyboard now.
    feed_.beginCall(pc.keyboard(), frameAtMs(nowMs()));
    // Events are taken on every call, so even a pause of 0 ms lets keys arrive.
    handleEvents(pc, 0);
    for (;;) {
        const double now = nowMs();
        player_.playUntil(pc, feed_, now, frameAtMs(now));
        presentIfDue(pc);
        if (now >= deadlineMs || (stopOnKey && pc.keyboard().keyWaiting())) return;
        // Wake at the next frame boundary at the latest, to present it.
        const double wake = std::min(deadlineMs, nextFrameMs(now));
        handleEvents(pc, std::max(0, static_cast<int>(std::ceil(wake - now))));
    }
}

void RealClockHost::keyEvent(Pc& pc, uint8_t code, bool extended, bool down) {
    feed_.key(pc.keyboard(), code, extended, down, frameAtMs(nowMs()));
}

void RealClockHost::wheelSteps(int steps) {
    constexpr int kMostSteps = 10;  // a fling is not a page of key presses
    // Each step is a tap: pressed for a frame, then a frame released, so that every step is
    // seen.
    feed_.taps(steps > 0 ? scan::kUp : scan::kDown, true, std::min(std::abs(steps), kMostSteps),
               frameAtMs(nowMs()));
}

void RealClockHost::presentIfDue(Pc& pc) {
    const uint64_t frame = frameAtMs(nowMs());
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    const Video& v = pc.video();
    // Redraw only when something on screen changed; blinking text and the cursor change
    // every 8 frames.
    const uint64_t blinkPhase = v.isText() && (v.blink() || v.cursorVisible()) ? frame / 8 : 0;
    const bool textChanged =
        v.isText() && (lastText_.size() != Video::kTextMemoryBytes ||
                       std::memcmp(lastText_.data(), v.textMemory(), lastText_.size()) != 0);
    if (!textChanged && v.changeCount() == lastChanges_ && blinkPhase == lastBlinkPhase_) return;
    lastChanges_ = v.changeCount();
    lastBlinkPhase_ = blinkPhase;
    if (v.isText()) lastText_.assign(v.textMemory(), v.textMemory() + Video::kTextMemoryBytes);
    presentScreen(v, frame);
}

void RealClockHost::presentScreen(const Video& video, uint64_t frame) {
    renderScreen(video, frame, &image_);
    present(image_);
}

void RealClockHost::showingFile(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    shownName_ = slash == std::string::npos ? path : path.substr(slash + 1);
    shownScale_ = 1;
    updateTitle();
}

void RealClockHost::showingScale(int scale) {
    shownScale_ = scale;
    updateTitle();
}

// "x.gif 1:3 - Quorvane" while a picture is shown reduced, "Quorvane" at the browser.
void RealClockHost::updateTitle() {
    std::string title = shownName_;
    if (shownScale_ > 1) title += " 1:" + std::to_string(shownScale_);
    setTitle(title.empty() ? "Quorvane" : title + " - Quorvane");
}

int RealClockHost::runChild(Pc& pc, const std::string& commandLine) {
    std::string command = commandLine;
    if (!isatty(STDIN_FILENO)) {
        if (std::system("command -v x-terminal-emulator >/dev/null 2>&1") != 0) return -1;
        command = "x-terminal-emulator -e sh -c " + shellQuoted(commandLine);
    }
    leaveScreen();
    const int status = std::system(command.c_str());
    returnToScreen();
    repaint();
    if (status == -1 || !WIFEXITED(status)) return -1;
    const int code = WEXITSTATUS(status);
    return code == 127 ? -1 : code;
}

}  // namespace qv
