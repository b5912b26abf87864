#include "backends/terminal/terminal_tty.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qv {

namespace {

// The window title saved, alternate screen, cursor hidden, no line wrap, wheel reports as
// SGR mouse reports; and what undoes each.
constexpr char kEnterScreen[] = "\x1b[22;0t\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1006h";
constexpr char kLeaveScreen[] =
    "\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l\x1b[23;0t";

// Read by the signal handlers: only plain data set before they are installed.
struct termios savedSettings;
volatile sig_atomic_t rawMode = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;

const int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousEnd[3];
struct sigaction previousCrash[5];

void writeAll(const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
}

// Async-signal-safe: the saved settings and the screen back.
void restoreTerminal() {
    if (!rawMode) return;
    rawMode = 0;
    writeAll(kLeaveScreen, sizeof kLeaveScreen - 1);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
}

void takeRawMode() {
    struct termios raw = savedSettings;
    // Keys byte by byte without echo; Ctrl+C and Ctrl+Z keep their signals.
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | INPCK);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    rawMode = 1;
    writeAll(kEnterScreen, sizeof kEnterScreen - 1);
}

// Restores the terminal, then lets the signal do what it did before (the temporary files'
// cleanup, then the end by the same signal).
void onEndSignal(int signal) {
    restoreTerminal();
    for (size_t i = 0; i < 3; ++i) {
        if (kEndSignals[i] != signal) continue;
        if (previousEnd[i].sa_handler != SIG_DFL && previousEnd[i].sa_handler != SIG_IGN &&
            !(previousEnd[i].sa_flags & SA_SIGINFO)) {
            previousEnd[i].sa_handler(signal);
            return;
        }
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Restores the terminal and puts back what handled the signal before: a fault happens
// again as the handler returns and ends the program as it would have; a signal sent by
// another process is raised again.
void onCrashSignal(int signal, siginfo_t* info, void*) {
    restoreTerminal();
    for (size_t i = 0; i < 5; ++i)
        if (kCrashSignals[i] == signal) ::sigaction(signal, &previousCrash[i], nullptr);
    if (info && info->si_code <= 0) ::raise(signal);
}

void onStop(int) {
    const int saved = errno;
    const bool wasRaw = rawMode;
    restoreTerminal();
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGTSTP);  // stops here until SIGCONT
    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTSTP, &action, nullptr);
    if (wasRaw) takeRawMode();
    resumed = 1;
    errno = saved;
}

void onContinue(int) {
    resumed = 1;
}

void onResize(int) {
    resized = 1;
}

void installHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (size_t i = 0; i < 3; ++i) {
        ::sigaction(kEndSignals[i], nullptr, &previousEnd[i]);
        // A signal ignored when the program started (nohup) stays ignored.
        if (previousEnd[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        for (int other : kEndSignals) sigaddset(&action.sa_mask, other);
        ::sigaction(kEndSignals[i], &action, nullptr);
    }
    for (size_t i = 0; i < 5; ++i) {
        struct sigaction action {};
        action.sa_sigaction = onCrashSignal;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(kCrashSignals[i], &action, &previousCrash[i]);
    }
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onStop;
    ::sigaction(SIGTSTP, &action, nullptr);
    action.sa_handler = onContinue;
    ::sigaction(SIGCONT, &action, nullptr);
    action.sa_handler = onResize;
    ::sigaction(SIGWINCH, &action, nullptr);
}

// The terminal is gone: its settings back as far as it still takes them, and the end a
// hangup brings.
[[noreturn]] void lostTerminal() {
    restoreTerminal();
    ::raise(SIGHUP);
    std::_Exit(129);  // SIGHUP was ignored: end all the same
}

}  // namespace

bool TerminalTty::available() {
    return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
}

bool TerminalTty::enter(std::string* error) {
    if (rawMode) return true;
    if (::tcgetattr(STDIN_FILENO, &savedSettings) != 0) {
        *error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
        return false;
    }
    installHandlers();
    takeRawMode();
    return true;
}

void TerminalTty::leave() {
    restoreTerminal();
}

void TerminalTty::suspendForChild() {
    restoreTerminal();
}

void TerminalTty::resumeAfterChild() {
    // The child may have changed them; ours are those from before the program.
    takeRawMode();
    resized = 1;
}

void TerminalTty::write(const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            if (errno == EAGAIN) {
                struct pollfd out {
                    STDOUT_FILENO, POLLOUT, 0
                };
                ::poll(&out, 1, 100);
            }
            continue;
        }
        if (n <= 0) lostTerminal();
        p += n;
        left -= static_cast<size_t>(n);
    }
}

size_t TerminalTty::read(char* buffer, size_t size, int waitMs) {
    struct pollfd in {
        STDIN_FILENO, POLLIN, 0
    };
    const int ready = ::poll(&in, 1, waitMs);
    if (ready <= 0) return 0;  // nothing, or a signal came
    if (in.revents & (POLLHUP | POLLERR | POLLNVAL) && !(in.revents & POLLIN)) lostTerminal();
    const ssize_t n = ::read(STDIN_FILENO, buffer, size);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    if (n <= 0) lostTerminal();
    return static_cast<size_t>(n);
}

TerminalSize TerminalTty::size() const {
    TerminalSize s;
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        s.columns = ws.ws_col;
        s.rows = ws.ws_row;
        s.pixelWidth = ws.ws_xpixel;
        s.pixelHeight = ws.ws_ypixel;
    }
    return s;
}

bool TerminalTty::takeResized() {
    const bool was = resized;
    resized = 0;
    return was;
}

bool TerminalTty::takeResumed() {
    const bool was = resumed;
    resumed = 0;
    return was;
}

}  // namespace qv
