/*
 * Gives the program its environment, output, timing and exit through one Process object.
 * environment prefers entries in env_ over the host's variables, and both writers flush at once,
 * so output and errors appear in the order written. exitProcess throws ProcessExit with the code
 * instead of ending the process. runExitHooks runs the registered hooks, and availableCores counts
 * usable CPUs.
 */
#include "dos/process.h"

#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace qv {

std::string Process::environment(const std::string& name) const {
    auto it = env_.find(name);
    if (it != env_.end()) return it->second;
    const char* v = std::getenv(name.c_str());
    return v ? v : "";
}

void Process::writeOut(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

void Process::writeError(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

bool Process::errorIsTerminal() const {
    return ::isatty(2) == 1;
}

double Process::elapsedSeconds() const {
    // The clock starts at the first call, so the first call gives about 0.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Process::runExitHooks() {
    // Each hook runs once, newest first, as exit handlers do.
    std::vector<std::function<void()>> hooks;
    // Swapping first empties hooks_, so a second call runs none of these again, and hooks added
    // while they run wait for the next call.
    hooks.swap(hooks_);
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
}

void Process::exitProcess(int code) {
    throw ProcessExit{code};
}

int availableCores() {
    cpu_set_t set;
    // The affinity mask counts only CPUs this process may run on; the online count is the
    // fallback, and 1 the last.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace qv
