// Work spread over worker processes: each job runs in a process forked from this one, so a
// job sees the state this process had prepared (settings, the emulated PC) as its own copy,
// its memory goes back to the system when the worker ends, and a job that crashes costs only
// that job. With one worker the jobs run here, one after another, the same way.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace qv {

struct JobOutcome {
    int status = 0;       // 0 done, else failed
    std::string message;  // what to tell the user, empty for nothing
};

// Runs work(i) for every i below count on `workers` processes and calls finished(i, outcome)
// in this process as each job ends, in the order they end. A worker that dies in a job gives
// that job a failed outcome and is replaced.
void runJobs(size_t count, int workers, const std::function<JobOutcome(size_t)>& work,
             const std::function<void(size_t, const JobOutcome&)>& finished);

}  // namespace qv
