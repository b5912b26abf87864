// The worker pool's limits: a job that runs past the time limit is ended and reported, with
// one worker as with several, and the other jobs still run; a worker that dies costs its job;
// a job that maps more than its share of memory fails instead of getting it.
#include "export/worker_pool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

namespace qv {
namespace {

TEST(WorkerPool, AJobPastTheTimeLimitIsEndedAndTheOthersRun) {
    for (int workers : {1, 3}) {
        SCOPED_TRACE(workers);
        std::vector<JobOutcome> outcomes(4);
        const auto start = std::chrono::steady_clock::now();
        runJobs(
            outcomes.size(), PoolLimits{workers, 0.5},
            [](size_t job) -> JobOutcome {
                if (job == 1) ::sleep(60);  // a file that would never finish
                if (job == 2) std::abort();
                return {0, "done " + std::to_string(job), false};
            },
            [&](size_t job, const JobOutcome& outcome) { outcomes[job] = outcome; });
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 30);
        EXPECT_EQ(outcomes[0].message, "done 0");
        EXPECT_FALSE(outcomes[0].stopped);
        EXPECT_EQ(outcomes[1].status, 1);
        EXPECT_TRUE(outcomes[1].stopped);
        EXPECT_EQ(outcomes[1].message, "took longer than 0.5 s");
        EXPECT_TRUE(outcomes[2].stopped);
        EXPECT_NE(outcomes[2].message.find("signal"), std::string::npos) << outcomes[2].message;
        EXPECT_EQ(outcomes[3].message, "done 3");
    }
}

TEST(WorkerPool, AJobCannotMapMoreThanItsShare) {
    std::vector<JobOutcome> outcomes(3);
    runJobs(
        outcomes.size(), PoolLimits{2, 0, size_t{256} << 20},
        [](size_t job) -> JobOutcome {
            try {
                std::vector<char> bytes(job == 1 ? size_t{1} << 30 : size_t{64} << 20, 'x');
                return {0, std::to_string(bytes.size()), false};
            } catch (const std::bad_alloc&) {
                return {1, "bad_alloc", false};
            }
        },
        [&](size_t job, const JobOutcome& outcome) { outcomes[job] = outcome; });
    EXPECT_EQ(outcomes[0].status, 0);
    // A sanitizer's allocator ends the worker instead of throwing: a failure all the same.
    EXPECT_EQ(outcomes[1].status, 1) << outcomes[1].message;
    EXPECT_EQ(outcomes[2].status, 0);
}

}  // namespace
}  // namespace qv
