#include "export/worker_pool.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "dos/files.h"

namespace qv {

namespace {

bool writeAll(int fd, const void* bytes, size_t count) {
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        ssize_t n = ::write(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* bytes, size_t count) {
    char* p = static_cast<char*>(bytes);
    while (count > 0) {
        ssize_t n = ::read(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

double monotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Worker {
    pid_t pid = -1;
    int tasks = -1;    // job numbers to the worker
    int results = -1;  // outcomes from it
    bool busy = false;
    size_t job = 0;
    double startedAt = 0;  // when the job was handed over, in monotonic seconds
};

// The worker's side: a job number in, the outcome out (status, length, message), until the
// task pipe closes.
[[noreturn]] void serve(int tasks, int results, const std::function<JobOutcome(size_t)>& work) {
    uint64_t job = 0;
    while (readAll(tasks, &job, sizeof job)) {
        JobOutcome outcome = work(static_cast<size_t>(job));
        const int32_t status = outcome.status;
        const uint32_t length = static_cast<uint32_t>(outcome.message.size());
        if (!writeAll(results, &status, sizeof status) ||
            !writeAll(results, &length, sizeof length) ||
            !writeAll(results, outcome.message.data(), length))
            break;
    }
    std::fflush(nullptr);
    ::_exit(0);
}

// The private writable memory this process has mapped now (its heap, anonymous mappings and
// thread stacks), in bytes; 0 when it cannot be told.
size_t dataBytes() {
    File statm;
    std::string line;
    if (!statm.open("/proc/self/statm", File::Mode::Read) || !statm.readLine(&line, 256)) return 0;
    // size resident shared text lib data: the sixth field.
    const char* at = line.c_str();
    for (int field = 0; field < 5 && at; ++field) {
        at = std::strchr(at, ' ');
        if (at) ++at;
    }
    if (!at) return 0;
    const unsigned long long pages = std::strtoull(at, nullptr, 10);
    return static_cast<size_t>(pages) * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// Caps the memory a process may map for data at what it has now plus extraBytes while it
// lives, and puts the old cap back when it ends (a worker process simply ends with it). The
// data limit counts what can hold bytes; address space merely reserved (a thread's malloc
// arena before it is used) does not count, so threads do not eat the share.
class MemoryLimit {
  public:
    explicit MemoryLimit(size_t extraBytes) {
        const size_t rest = dataBytes();
        if (extraBytes == 0 || rest == 0 || ::getrlimit(RLIMIT_DATA, &old_) != 0) return;
        const rlim_t wanted = static_cast<rlim_t>(rest + extraBytes);
        if (old_.rlim_cur != RLIM_INFINITY && old_.rlim_cur < wanted) return;
        rlimit limit = old_;
        limit.rlim_cur = wanted;
        set_ = ::setrlimit(RLIMIT_DATA, &limit) == 0;
    }
    ~MemoryLimit() {
        if (set_) ::setrlimit(RLIMIT_DATA, &old_);
    }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;

  private:
    rlimit old_{};
    bool set_ = false;
};

bool startWorker(Worker* w, const std::function<JobOutcome(size_t)>& work,
                 const std::vector<Worker>& others, size_t bytesPerWorker) {
    int tasks[2], results[2];
    if (::pipe(tasks) != 0) return false;
    if (::pipe(results) != 0) {
        ::close(tasks[0]);
        ::close(tasks[1]);
        return false;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {tasks[0], tasks[1], results[0], results[1]}) ::close(fd);
        return false;
    }
    if (pid == 0) {
        // Only this worker's own ends stay open, so every pipe sees its end when it should.
        for (const Worker& other : others) {
            if (other.tasks >= 0) ::close(other.tasks);
            if (other.results >= 0) ::close(other.results);
        }
        ::close(tasks[1]);
        ::close(results[0]);
        const MemoryLimit limit(bytesPerWorker);
        serve(tasks[0], results[1], work);
    }
    ::close(tasks[0]);
    ::close(results[1]);
    *w = Worker{pid, tasks[1], results[0], false, 0, 0};
    return true;
}

void stopWorker(Worker* w) {
    if (w->tasks >= 0) ::close(w->tasks);
    if (w->results >= 0) ::close(w->results);
    int status = 0;
    if (w->pid > 0) ::waitpid(w->pid, &status, 0);
    *w = Worker{};
}

// Reads a finished job's outcome; false when the worker ended instead.
bool readOutcome(Worker& w, JobOutcome* outcome) {
    int32_t status = 0;
    uint32_t length = 0;
    if (!readAll(w.results, &status, sizeof status) || !readAll(w.results, &length, sizeof length))
        return false;
    outcome->status = status;
    outcome->message.resize(length);
    return length == 0 || readAll(w.results, outcome->message.data(), length);
}

std::string deathOf(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return "the worker process ended";
    if (WIFSIGNALED(status))
        return std::string("the worker process was ended by signal ") +
               std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "the worker process ended with status " + std::to_string(WEXITSTATUS(status));
}

// Ends a worker past its time: asked first (SIGTERM), so that it removes the picture it had
// begun, then made to (SIGKILL) when it has not gone within a second.
void endWorker(pid_t pid) {
    ::kill(pid, SIGTERM);
    for (int waited = 0; waited < 100; ++waited) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != 0) return;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Forgets a worker that is gone or going: its pipes close and the process is reaped.
JobOutcome loseWorker(Worker& w, bool overTime, double seconds) {
    const pid_t pid = w.pid;
    ::close(w.tasks);
    ::close(w.results);
    w = Worker{};
    if (!overTime) return {1, deathOf(pid), true};
    endWorker(pid);
    return {1, timeLimitText(seconds), true};
}

// How long poll may wait: until the first busy worker's time runs out, or for ever.
int pollMilliseconds(const std::vector<Worker>& pool, double limit) {
    if (limit <= 0) return -1;
    double first = -1;
    for (const Worker& w : pool)
        if (w.busy && (first < 0 || w.startedAt < first)) first = w.startedAt;
    if (first < 0) return -1;
    const double left = first + limit - monotonicSeconds();
    return left <= 0 ? 0 : static_cast<int>(left * 1000) + 1;
}

}  // namespace

std::string timeLimitText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return std::string("took longer than ") + text + " s";
}

void runJobs(size_t count, const PoolLimits& limits, const std::function<JobOutcome(size_t)>& work,
             const std::function<void(size_t, const JobOutcome&)>& finished) {
    const double limit = limits.secondsPerJob;
    if (limit <= 0 && (limits.workers <= 1 || count <= 1)) {
        const MemoryLimit bound(limits.bytesPerWorker);
        for (size_t i = 0; i < count; ++i) finished(i, work(i));
        return;
    }
    // A worker that has ended must not end this process when a job number is sent to it.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    const size_t workers = static_cast<size_t>(limits.workers > 1 ? limits.workers : 1);
    std::vector<Worker> pool(workers < count ? workers : count);
    size_t next = 0, done = 0;
    auto hand = [&](Worker& w) {
        while (next < count) {
            if (w.pid < 0 && !startWorker(&w, work, pool, limits.bytesPerWorker)) {
                // No process to be had: the job runs here (and no time limit can hold it).
                const size_t job = next++;
                finished(job, work(job));
                ++done;
                continue;
            }
            const uint64_t job = next;
            if (!writeAll(w.tasks, &job, sizeof job)) {
                stopWorker(&w);
                continue;
            }
            ++next;
            w.busy = true;
            w.job = static_cast<size_t>(job);
            w.startedAt = monotonicSeconds();
            return;
        }
    };
    for (Worker& w : pool) hand(w);
    while (done < count) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& w : pool)
            if (w.busy) {
                fds.push_back({w.results, POLLIN, 0});
                owners.push_back(&w);
            }
        if (fds.empty()) break;
        if (::poll(fds.data(), fds.size(), pollMilliseconds(pool, limit)) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const double now = monotonicSeconds();
        for (size_t k = 0; k < fds.size(); ++k) {
            Worker& w = *owners[k];
            const bool answered = fds[k].revents & (POLLIN | POLLHUP | POLLERR);
            const bool overTime = limit > 0 && now - w.startedAt >= limit;
            if (!answered && !overTime) continue;
            const size_t job = w.job;
            JobOutcome outcome;
            w.busy = false;
            if (!answered || !readOutcome(w, &outcome)) outcome = loseWorker(w, !answered, limit);
            finished(job, outcome);
            ++done;
            hand(w);
        }
    }
    for (Worker& w : pool)
        if (w.pid > 0) stopWorker(&w);
    ::sigaction(SIGPIPE, &old, nullptr);
}

}  // namespace qv
