#include "dos/termination_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace qv {

namespace {

// Fixed slots, so that the signal handler reads them without allocating or locking. A slot is
// claimed with `used`, filled, then published with `ready`; the handler removes only ready
// slots.
constexpr int kSlots = 16;
constexpr size_t kPathBytes = 4096;

struct Slot {
    std::atomic<bool> used{false};
    std::atomic<bool> ready{false};
    char path[kPathBytes];
};

Slot slots[kSlots];
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void removeTemporaryFiles(int signal) {
    for (Slot& slot : slots)
        if (slot.ready.load()) ::unlink(slot.path);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void installTerminationCleanup() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    for (int signal : kSignals) {
        // A signal ignored when the program started (nohup, a background job) stays ignored.
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = removeTemporaryFiles;
        sigemptyset(&action.sa_mask);
        for (int other : kSignals) sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
}

int registerTemporaryFile(const char* path) {
    if (std::strlen(path) >= kPathBytes) return -1;
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (!slots[i].used.compare_exchange_strong(expected, true)) continue;
        std::strcpy(slots[i].path, path);
        slots[i].ready.store(true);
        return i;
    }
    return -1;
}

void unregisterTemporaryFile(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    slots[slot].ready.store(false);
    slots[slot].used.store(false);
}

}  // namespace qv
