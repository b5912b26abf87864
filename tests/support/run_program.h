// Helpers for tests that run the real program headless and read what it leaves behind.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qv::test {

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the built program with the arguments (without argument 0) in the working directory
// (the current one when empty), its standard input read from stdinFile (nothing when empty),
// its address space limited to addressSpace bytes (0: no limit), and waits for it. exitCode
// is -1 when a signal ended it.
RunResult runQuorvane(const std::vector<std::string>& args, const std::string& workdir = "",
                      const std::string& stdinFile = "", uint64_t addressSpace = 0);

// Starts the program without waiting for it, its output thrown away. Returns its process id.
pid_t startQuorvane(const std::vector<std::string>& args, const std::string& workdir = "");
// Waits at most timeoutMs for a started program: its wait status, or -1 when it was still
// running (it is then killed).
int waitForQuorvane(pid_t pid, int timeoutMs);

// The JSON dump of the headless contract.
struct ScreenDump {
    int mode = -1;
    int cols = 0;
    int rows = 0;
    std::vector<std::string> text;  // UTF-8 rows
    std::vector<std::string> attr;  // two hex digits a cell
    std::vector<std::string> dac;   // "rrggbb" for 256 registers
    bool blink = false;
    // The attribute of a cell, columns and rows from 1.
    int attrAt(int col, int row) const;
    // The row's text as code points, so columns can be taken one character at a time.
    std::u32string row32(int row) const;
    // The characters of a row from a column (from 1), count cells.
    std::string textAt(int col, int row, int count) const;
};
bool loadDump(const std::string& path, ScreenDump* dump);

// A fresh empty directory under the system's temporary directory.
std::string makeTempDir();
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
std::string sourceDir();
std::string binaryPath();

}  // namespace qv::test
