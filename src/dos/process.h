// Process services: the program's arguments and environment, the console, the exit hook
// and exit code, harmless Ctrl-C/Ctrl-Break, and free heap memory.
//
// exitProcess() does not return: it throws ProcessExit, which the entry point catches after
// the program's frames have unwound, runs the exit hooks and ends with the code. Program
// logic never catches it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qv {

struct ProcessExit {
    int code;
};

class Process {
  public:
    void setArguments(std::vector<std::string> args) { args_ = std::move(args); }
    const std::vector<std::string>& arguments() const { return args_; }
    // Environment; tests may override variables without touching the real environment.
    std::string environment(const std::string& name) const;
    void setEnvironment(const std::string& name, const std::string& value) { env_[name] = value; }

    // The console the program was started from.
    void writeOut(const std::string& bytes);
    void writeError(const std::string& bytes);
    // True when standard error is a terminal (a progress line can be redrawn there).
    bool errorIsTerminal() const;
    // Seconds of real time since the first call, for rates shown to the user.
    double elapsedSeconds() const;

    void addExitHook(std::function<void()> hook) { hooks_.push_back(std::move(hook)); }
    void runExitHooks();
    [[noreturn]] void exitProcess(int code);

    // Ctrl-C and Ctrl-Break on the emulated keyboard do nothing while set: they stay plain
    // keys. The host's own interrupt signal (Ctrl+C in the terminal) is not touched: it ends
    // the program through the termination cleanup, as the user expects of any program.
    void setBreakIgnored(bool ignored) { breakIgnored_ = ignored; }
    bool breakIgnored() const { return breakIgnored_; }

    // Free heap memory as the program's low-memory checks see it: the host always has
    // more than they ask for, unless a test lowers it.
    uint32_t freeHeapBytes() const { return freeHeap_; }
    void setFreeHeapBytes(uint32_t bytes) { freeHeap_ = bytes; }

  private:
    std::vector<std::string> args_;
    std::map<std::string, std::string> env_;
    std::vector<std::function<void()>> hooks_;
    bool breakIgnored_ = false;
    uint32_t freeHeap_ = 400000;
};

// The number of cores this process may use.
int availableCores();

}  // namespace qv
