#include "export/worker_pool.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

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

struct Worker {
    pid_t pid = -1;
    int tasks = -1;    // job numbers to the worker
    int results = -1;  // outcomes from it
    bool busy = false;
    size_t job = 0;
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

bool startWorker(Worker* w, const std::function<JobOutcome(size_t)>& work,
                 const std::vector<Worker>& others) {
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
        serve(tasks[0], results[1], work);
    }
    ::close(tasks[0]);
    ::close(results[1]);
    *w = Worker{pid, tasks[1], results[0], false, 0};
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

}  // namespace

void runJobs(size_t count, int workers, const std::function<JobOutcome(size_t)>& work,
             const std::function<void(size_t, const JobOutcome&)>& finished) {
    if (workers <= 1 || count <= 1) {
        for (size_t i = 0; i < count; ++i) finished(i, work(i));
        return;
    }
    // A worker that has ended must not end this process when a job number is sent to it.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    std::vector<Worker> pool(static_cast<size_t>(workers) < count ? workers : count);
    size_t next = 0, done = 0;
    auto hand = [&](Worker& w) {
        while (next < count) {
            if (w.pid < 0 && !startWorker(&w, work, pool)) {
                // No process to be had: the job runs here.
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
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t k = 0; k < fds.size(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *owners[k];
            const size_t job = w.job;
            JobOutcome outcome;
            w.busy = false;
            if (!readOutcome(w, &outcome)) {
                const pid_t pid = w.pid;
                ::close(w.tasks);
                ::close(w.results);
                w = Worker{};
                outcome = {1, deathOf(pid)};
            }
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
