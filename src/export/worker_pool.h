// Work spread over worker processes: each job runs in a process forked from this one, so a
// job sees the state this process had prepared (settings, the emulated PC) as its own copy,
// its memory goes back to the system when the worker ends, and a job that crashes costs only
// that job. With one worker and no time limit the jobs run here, one after another, the same
// way; a time limit always takes worker processes, since only a process can be stopped
// wherever it is.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace qv {

struct JobOutcome {
    int status = 0;       // 0 done, else failed
    std::string message;  // what to tell the user, empty for nothing
    // The job did not end by itself: its worker died or ran past the time limit. The message
    // then says only what happened ("took longer than 5 s"), not which job it was.
    bool stopped = false;
};

struct PoolLimits {
    int workers = 1;
    double secondsPerJob = 0;  // 0 for no limit
    // Memory a worker (or this process, running the jobs itself) may map beyond what it has
    // when the jobs start, 0 for no limit: past it, allocations fail (std::bad_alloc)
    // instead of the machine swapping.
    size_t bytesPerWorker = 0;
};

// Runs work(i) for every i below count on worker processes and calls finished(i, outcome) in
// this process as each job ends, in the order they end. A worker that dies in a job, or is
// ended for running past the time limit, gives that job a stopped outcome and is replaced.
void runJobs(size_t count, const PoolLimits& limits, const std::function<JobOutcome(size_t)>& work,
             const std::function<void(size_t, const JobOutcome&)>& finished);

// The words for a job ended at the time limit: "took longer than 2.5 s".
std::string timeLimitText(double seconds);

}  // namespace qv
