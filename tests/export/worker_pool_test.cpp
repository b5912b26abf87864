// The worker pool's time limit: a job that runs past it is ended and reported, with one
// worker as with several, and the other jobs still run; a worker that dies costs its job.
#include "export/worker_pool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

}  // namespace
}  // namespace qv
