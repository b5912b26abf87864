// Drivers of the frame's readers: the command line, the @ list file, the settings block and
// the directory reader. The input is cut into arguments, lines or names as those readers
// meet them; runs of the whole program go through the same session as the executable.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "app/view_files.h"
#include "backends/host_options.h"
#include "drivers.h"
#include "fuzz_rig.h"
#include "machine/key_codes.h"

namespace qv::fuzz {

namespace {

constexpr uint8_t kScanSpace = scan::kSpace;
constexpr uint8_t kScanEnter = scan::kEnter;
constexpr uint8_t kScanDown = scan::kDown;
constexpr uint8_t kScanEnd = scan::kEnd;

// A small piece of ANSI art with a SAUCE record, for runs that need a file to show.
std::string artWithSauce() {
    std::string art = "\x1b[1;33mart\x1b[0m\r\n\x1a";
    std::string record = "SAUCE00";
    record += std::string("Title").append(30, ' ');
    record += std::string("Author").append(14, ' ');
    record.resize(128, '\0');
    return art + record;
}

void writeText(const std::string& path, const std::string& bytes) {
    writeScratchFile(path.substr(scratchDirectory().size()),
                     reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Runs the program as the executable does, in dir, with the arguments after argument 0.
void runProgram(FuzzHost& host, const std::string& dir, std::vector<std::string> args,
                const std::string& settingsPath) {
    const std::string before = std::filesystem::current_path().string();
    if (::chdir(dir.c_str()) != 0) return;
    Pc pc(host);
    HostOptions options;
    options.headless = true;
    options.settings = settingsPath;
    args.insert(args.begin(), "quorvane");
    options.programArguments = std::move(args);
    runSession(pc, options);
    if (::chdir(before.c_str()) != 0) std::abort();
    checkHookRemoved(pc);
}

// The pieces of the input between the separator bytes.
std::vector<std::string> split(const uint8_t* data, size_t size, char separator) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (static_cast<char>(data[i]) == separator)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    return parts;
}

}  // namespace

// The arguments are the input's NUL-separated pieces; the usage screen ends the run.
int fuzzCommandLine(const uint8_t* data, size_t size) {
    StartedMachine m;
    std::vector<std::string> args = split(data, size, '\0');
    args.insert(args.begin(), "quorvane");
    m.pc.process().setArguments(std::move(args));
    try {
        parseCommandLine(m.p);
    } catch (const ProcessExit&) {
    }
    return 0;
}

// The list file names files and masks; every "/" and "\" becomes "_" so the names stay in
// the scratch directory (a list naming /dev would have the fuzzer read devices).
int fuzzListFile(const uint8_t* data, size_t size) {
    std::string list(reinterpret_cast<const char*>(data), size);
    for (char& c : list)
        if (c == '/' || c == '\\') c = '_';
    writeText(scratchDirectory() + "list.txt", list);
    writeText(scratchDirectory() + "art.ans", artWithSauce());
    StartedMachine m;
    m.p.listFileName = scratchDirectory() + "list.txt";
    m.p.currentDirectory.clear();
    const std::string before = std::filesystem::current_path().string();
    if (::chdir(scratchDirectory().c_str()) != 0) return 0;
    try {
        viewCommandLineFiles(m.p);
    } catch (const ProcessExit&) {
    }
    if (::chdir(before.c_str()) != 0) std::abort();
    checkHookRemoved(m.pc);
    return 0;
}

// The input is the settings file. The program starts with it twice: showing a file with
// -V, and browsing (splash, list, one file viewed, Esc).
int fuzzSettings(const uint8_t* data, size_t size) {
    const std::string path = writeScratchFile("settings.dat", data, size);
    writeText(scratchDirectory() + "art.ans", artWithSauce());
    {
        FuzzHost host;
        runProgram(host, scratchDirectory(), {"-V", "art.ans"}, path);
    }
    writeScratchFile("settings.dat", data, size);
    FuzzHost host({kScanSpace, kScanEnd, kScanEnter});
    runProgram(host, scratchDirectory(), {}, path);
    return 0;
}

// The input's lines are the names in a directory (a name ending in "/" is a directory, one
// ending in "|" a pipe, which no reader may wait on);
// the program browses it, scans the SAUCE records, moves down and views what it meets.
int fuzzDirectory(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(scratchDirectory()) / "dir";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string art = artWithSauce();
    // Each name is made once: writing the art to a name made a pipe before would wait for a
    // reader that never comes.
    std::set<std::string> made;
    for (std::string name : split(data, size, '\n')) {
        if (made.size() == 64) break;
        const bool isDirectory = !name.empty() && name.back() == '/';
        const bool isPipe = !name.empty() && name.back() == '|';
        if (isPipe) name.pop_back();
        std::erase(name, '/');
        std::erase(name, '\0');
        if (name.empty() || name == "." || name == ".." || name.size() > 255) continue;
        if (!made.insert(name).second) continue;
        if (isDirectory) {
            fs::create_directory(dir / name, ec);
        } else if (isPipe) {
            ::mkfifo((dir / name).c_str(), 0644);
        } else {
            writeText((dir / name).string(), art);
        }
    }
    FuzzHost host({kScanSpace, kScanDown, kScanDown, kScanEnter});
    runProgram(host, dir.string(), {}, scratchDirectory() + "settings.dat");
    return 0;
}

}  // namespace qv::fuzz
