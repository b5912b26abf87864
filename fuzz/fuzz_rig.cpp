/*
 * Shared fuzz rig: FuzzHost feeds scan codes to the emulated keyboard when the program idles and
 * as virtual time passes, the scratch directory is made once per process and removed at normal
 * exit, and StartedMachine brings a machine to the program's start-up state. idle presses a key
 * only when none is held, timePassed releases it after kHoldMs, sends Esc nudges once the grace
 * period is over, and aborts past kHangMs.
 */
#include "fuzz_rig.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "machine/key_codes.h"
#include "screen/machine_setup.h"
#include "screen/video_modes.h"

namespace qv::fuzz {

namespace {

constexpr uint8_t kScanEsc = scan::kEsc;

// Findings abort, so the fuzzer records the input that caused them.
[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

void removeScratch() {
    std::error_code ec;
    std::filesystem::remove_all(scratchDirectory(), ec);
}

}  // namespace

void FuzzHost::idle(Pc& pc) {
    // A new key goes out only after the last one was released; the plan's codes come first, then
    // Esc for every later wait.
    if (held_ < 0) press(pc, next_ < plan_.size() ? plan_[next_++] : kScanEsc);
    waitRetrace(pc);
}

void FuzzHost::press(Pc& pc, uint8_t scan) {
    pc.keyboard().deliverScanCode(scan);
    held_ = scan;
    releaseMs_ = nowMs() + kHoldMs;
}

void FuzzHost::timePassed(Pc& pc, double) {
    const double now = nowMs();
    if (now >= kHangMs) finding("the program neither waited for a key nor returned");
    if (held_ >= 0 && now >= releaseMs_) {
        // Scan code with bit 7 set is the key's release.
        pc.keyboard().deliverScanCode(static_cast<uint8_t>(held_ | 0x80));
        held_ = -1;
    }
    // With no key held, an Esc goes out every 2 × kHoldMs = 200 ms from kGraceMs on, so a viewer
    // that polls instead of waiting still ends.
    if (held_ < 0 && now >= nextNudgeMs_) {
        press(pc, kScanEsc);
        nextNudgeMs_ = now + 2 * kHoldMs;
    }
}

const std::string& scratchDirectory() {
    // Kept alive past the static destructors: the exit handler that removes it runs later.
    static const std::string* dir = new std::string([] {
        // fuzz/run points QV_FUZZ_SCRATCH at a directory it removes afterwards, so the
        // scratch of a target that aborted on a finding does not stay behind.
        const char* chosen = std::getenv("QV_FUZZ_SCRATCH");
        // An empty QV_FUZZ_SCRATCH counts as unset; /dev/shm is used when it exists, else the
        // system temporary directory.
        std::filesystem::path base = chosen && *chosen ? std::filesystem::path(chosen)
                                     : std::filesystem::exists("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::filesystem::path d = base / ("quorvane_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        // Registered once, inside the one-time initialiser; std::abort skips atexit handlers, so a
        // finding leaves the directory behind.
        std::atexit(removeScratch);
        return d.string() + "/";
    }());
    return *dir;
}

std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = scratchDirectory() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

StartedMachine::StartedMachine(std::vector<uint8_t> plan) : host(std::move(plan)), pc(host), p(pc) {
    setUpMachine(p);
    setVideoMode(p, 3);
    p.currentDirectory = scratchDirectory();
    p.settingsPath = scratchDirectory() + "settings.dat";
}

void checkHookRemoved(Pc& pc) {
    if (pc.keyboard().hookInstalled()) finding("a viewer left its keyboard hook installed");
}

}  // namespace qv::fuzz
