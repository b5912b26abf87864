// The terminal the program runs on: raw mode and the alternate screen while it shows the
// machine, and always the terminal as it was afterwards. The settings saved on entry come
// back on a normal end, on SIGINT, SIGTERM and SIGHUP, on a crash signal, when a write or a
// read finds the terminal gone (which then ends the program at once, as a hangup does),
// for a child program, and for a suspension (SIGTSTP), after which raw mode comes back and
// the screen is to be redrawn. The state lives in the process, as signals need it: one
// terminal at a time.
#pragma once

#include <cstddef>
#include <string>

namespace qv {

struct TerminalSize {
    int columns = 80, rows = 24;
    int pixelWidth = 0, pixelHeight = 0;  // 0: the terminal does not say
};

class TerminalTty {
  public:
    // Both standard input and output are a terminal.
    static bool available();
    ~TerminalTty() { leave(); }

    // Saves the settings, takes raw mode, the alternate screen, hides the cursor, turns on
    // wheel reports and installs the signal handlers. False with a reason when it cannot.
    bool enter(std::string* error);
    // Everything back as it was; the handlers stay (a later enter() reuses them).
    void leave();
    // Around a child program: the terminal as it was, then raw mode again.
    void suspendForChild();
    void resumeAfterChild();

    // Writes everything; a terminal that is gone ends the program.
    void write(const std::string& bytes);
    // Reads what the terminal sent, waiting at most waitMs for the first byte (a signal ends
    // the wait early). Returns the bytes read, 0 when none came.
    size_t read(char* buffer, size_t size, int waitMs);
    TerminalSize size() const;
    // The terminal was resized, or came back from a suspension: it is to be redrawn. Each
    // takes its flag.
    static bool takeResized();
    static bool takeResumed();
};

}  // namespace qv
