#include "app/external_programs.h"

#include "dos/files.h"
#include "screen/message_box.h"
#include "screen/toolkit.h"
#include "screen/video_modes.h"

namespace qv {

namespace {

constexpr uint8_t kConsoleAttr = 0x07;
constexpr int kConsoleRows = 25;

// Writes text at the cursor the way DOS writes to standard output on the text screen:
// carriage return, line feed, and the screen moves up a line below its last row.
void writeConsole(Program& p, const std::string& text) {
    Video& video = p.pc.video();
    int col = video.cursorColumn();
    int row = video.cursorRow();
    auto newLine = [&]() {
        if (++row < kConsoleRows) return;
        uint8_t* screen = video.textMemory();
        std::copy(screen + 160, screen + 160 * kConsoleRows, screen);
        fillRect(p, 1, kConsoleRows, 80, 1, kConsoleAttr, ' ');
        row = kConsoleRows - 1;
    };
    for (char c : text) {
        if (c == '\r') {
            col = 0;
        } else if (c == '\n') {
            newLine();
        } else {
            putText(p, col + 1, row + 1, kConsoleAttr, 1, &c);
            if (++col == 80) {
                col = 0;
                newLine();
            }
        }
    }
    video.setCursorPosition(col, row);
}

void waitForKey(Program& p) {
    flushKeys(p);
    waitKey(p);
}

// Quotes a string for the host shell so that it stays one word whatever it holds.
std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// The first directory of PATH that holds the program, or an empty string.
std::string findOnPath(Program& p, const std::string& program) {
    const std::string path = p.pc.process().environment("PATH");
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        // An empty PATH element means the current directory.
        const std::string candidate =
            end == start ? "./" + program : path.substr(start, end - start) + "/" + program;
        if (p.pc.dos().exists(candidate) && !p.pc.dos().isDirectory(candidate)) return candidate;
        start = end + 1;
    }
    return std::string();
}

// Runs a child with the terminal handed over: its exit status, -1 when there is nothing to
// run or it cannot be started.
int runChildOnTextScreen(Program& p, const std::string& commandLine) {
    if (commandLine.empty()) return -1;
    return p.pc.runChild(commandLine);
}

// A prompt for the shell in the spirit of the program's own: a first line with the
// program's name and the time, a second with the directory.
std::string shellPrompt(const std::string& shellName) {
    if (shellName == "bash") return "[quorvane|\\A]\n\\w>";
    if (shellName == "zsh") return "[quorvane|%T]\n%~>";
    return "[quorvane]\n$PWD>";
}

}  // namespace

void runProgram(Program& p, const std::string& directory, const std::string& fileName) {
    if (p.pc.dos().insideArchive(directory)) {
        showCenteredNotice(p, "A program inside an archive cannot be run");
        return;
    }
    setVideoMode(p, 3);
    const std::string emulator = findOnPath(p, "dosbox");
    // The program is named by its path so that no name can read as an option.
    std::string path = directory + fileName;
    if (path.empty() || path[0] != '/') path = "./" + path;
    const std::string commandLine =
        emulator.empty() ? std::string() : shellQuote(emulator) + " " + shellQuote(path) + " -exit";
    if (runChildOnTextScreen(p, commandLine) != 0) {
        writeConsole(p, "Error running program.    Press any key...\r\n");
        waitKey(p);
    }
    setCursorPos(p, 1, 25);
    writeConsole(p, "\r\nPress any key...");
    waitForKey(p);
}

void runShell(Program& p) {
    setVideoMode(p, 3);
    std::string shell = p.pc.process().environment("SHELL");
    if (shell.empty()) shell = "/bin/sh";
    const std::string banner =
        std::string("quorvane dos shell ") + static_cast<char>(0xF9) + " type 'exit' to return";
    putText(p, 1, 1, 0x08, banner);
    setCursorPos(p, 1, 2);
    const std::string name = splitPath(shell).name + splitPath(shell).extension;
    const std::string commandLine =
        "PS1=" + shellQuote(shellPrompt(name)) + " " + shellQuote(shell) + " -i";
    const int status = runChildOnTextScreen(p, commandLine);
    // A shell left with exit passes on the status of its last command; only a shell that
    // could not be started (or found) counts as a failure.
    if (status == -1 || status == 126 || status == 127) {
        writeConsole(p, "Error spawning command.com.    Press any key...\r\n");
        waitKey(p);
    }
}

void runEditor(Program& p) {
    if (p.pc.dos().insideArchive(p.currentDirectory)) {
        showCenteredNotice(p, "Files inside an archive cannot be edited");
        return;
    }
    setVideoMode(p, 3);
    // VISUAL and EDITOR are commands of the user's own choosing and may carry options.
    std::string commandLine = p.pc.process().environment("VISUAL");
    if (commandLine.empty()) commandLine = p.pc.process().environment("EDITOR");
    for (const char* fallback : {"editor", "nano", "vi"}) {
        if (!commandLine.empty()) break;
        const std::string found = findOnPath(p, fallback);
        if (!found.empty()) commandLine = shellQuote(found);
    }
    if (runChildOnTextScreen(p, commandLine) != 0) {
        writeConsole(p, "Error spawning editor.    Press any key...\r\n");
        waitKey(p);
    }
}

}  // namespace qv
