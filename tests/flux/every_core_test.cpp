// Jobs shared out over the cores: each runs once, several at once where there are cores, never
// more threads in the process than the bound however many callers share them out, a job's
// exception reaches the caller, and no thread outlives the call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "flux/every_core.h"

namespace tabry {
namespace {

// The threads that ran jobs, by their system ids.
class Workers {
  public:
    void Note() {
        const std::lock_guard lock(mutex_);
        ids_.insert(gettid());
    }
    // Those of them other than the caller's that the system still has.
    std::size_t Alive() const {
        std::size_t alive = 0;
        for (const pid_t id : ids_)
            alive +=
                id != gettid() && std::filesystem::exists("/proc/self/task/" + std::to_string(id));
        return alive;
    }

  private:
    std::mutex mutex_;
    std::set<pid_t> ids_;
};

TEST(ForEachOnCores, RunsEveryJobOnceAndEndsItsThreads) {
    for (const std::size_t jobs : {0, 1, 2, 17, 1000}) {
        SCOPED_TRACE(jobs);
        std::vector<std::atomic<int>> runs(jobs);
        Workers workers;
        ForEachOnCores(jobs, [&](std::size_t k) {
            workers.Note();
            ++runs[k];
        });
        for (std::size_t k = 0; k < jobs; ++k) ASSERT_EQ(runs[k], 1) << "job " << k;
        EXPECT_EQ(workers.Alive(), 0u);
    }
}

// The first job waits for the second, which only another thread can be running.
TEST(ForEachOnCores, RunsJobsAtOnceWhereThereAreCores) {
    if (UsableCores() < 2) GTEST_SKIP() << "one core";
    std::mutex mutex;
    std::condition_variable changed;
    bool second = false;
    bool met = false;
    ForEachOnCores(2, [&](std::size_t k) {
        std::unique_lock lock(mutex);
        if (k == 1) {
            second = true;
            changed.notify_all();
        } else {
            met = changed.wait_for(lock, std::chrono::seconds(30), [&] { return second; });
        }
    });
    EXPECT_TRUE(met);
}

// Callers within callers: the threads at work never exceed the bound, the test's own included.
TEST(ForEachOnCores, KeepsEveryCallerWithinOneBound) {
    std::atomic<unsigned> working{0};
    std::atomic<unsigned> most{0};
    std::atomic<int> inner{0};
    ForEachOnCores(8, [&](std::size_t) {
        ForEachOnCores(50, [&](std::size_t) {
            const unsigned now = ++working;
            for (unsigned seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            // Long enough that the threads of several callers overlap.
            std::atomic<int> spin{0};
            while (spin.fetch_add(1, std::memory_order_relaxed) < 20000) {
            }
            ++inner;
            --working;
        });
    });
    EXPECT_EQ(inner, 8 * 50);
    EXPECT_LE(most, std::min(UsableCores(), MaxWorkers));
}

TEST(ForEachOnCores, ThrowsAJobsExceptionOnceEveryThreadHasEnded) {
    Workers workers;
    EXPECT_THROW(ForEachOnCores(500,
                                [&](std::size_t k) {
                                    workers.Note();
                                    if (k == 3) throw std::runtime_error("job 3");
                                }),
                 std::runtime_error);
    EXPECT_EQ(workers.Alive(), 0u);
    // The bound is whole again: every job of the next call runs.
    std::atomic<int> next{0};
    ForEachOnCores(100, [&](std::size_t) { ++next; });
    EXPECT_EQ(next, 100);
}

}  // namespace
}  // namespace tabry
