#include "flux/every_core.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tabry {

namespace {

// Threads started and not yet ended, by every caller; a caller's own thread is not counted.
std::atomic<unsigned> started{0};

// Claims up to `wanted` more threads within the process's bound; how many it got.
unsigned Claim(unsigned wanted) {
    const unsigned bound = std::min(UsableCores(), MaxWorkers) - 1;
    unsigned now = started.load();
    unsigned got = 0;
    do {
        got = now >= bound ? 0 : std::min(wanted, bound - now);
    } while (got > 0 && !started.compare_exchange_weak(now, now + got));
    return got;
}

// Threads claimed within the bound, given back as they end.
class Claimed {
  public:
    explicit Claimed(unsigned wanted) : count_(Claim(wanted)) {}
    ~Claimed() { started -= count_; }
    Claimed(const Claimed&) = delete;
    Claimed& operator=(const Claimed&) = delete;
    unsigned Count() const { return count_; }
    void GiveBack(unsigned n) {
        started -= n;
        count_ -= n;
    }

  private:
    unsigned count_;
};

// The jobs of one call, taken in turn by its threads.
class Jobs {
  public:
    Jobs(std::size_t count, const std::function<void(std::size_t)>& job)
        : count_(count), job_(job) {}

    void Work() {
        for (std::size_t k = next_++; k < count_ && !failed_; k = next_++) {
            try {
                job_(k);
            } catch (...) {
                const std::lock_guard lock(mutex_);
                if (!first_) first_ = std::current_exception();
                failed_ = true;
            }
        }
    }

    void RethrowFirst() const {
        if (first_) std::rethrow_exception(first_);
    }

  private:
    const std::size_t count_;
    const std::function<void(std::size_t)>& job_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::exception_ptr first_;
};

}  // namespace

unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1U, std::thread::hardware_concurrency());
}

void ForEachOnCores(std::size_t jobs, const std::function<void(std::size_t)>& job) {
    if (jobs == 0) return;
    Jobs shared(jobs, job);
    Claimed claimed(static_cast<unsigned>(std::min<std::size_t>(jobs - 1, MaxWorkers)));
    std::vector<std::thread> threads;
    threads.reserve(claimed.Count());
    for (unsigned t = 0; t < claimed.Count(); ++t) {
        try {
            threads.emplace_back([&shared] { shared.Work(); });
        } catch (const std::system_error&) {
            break;  // the system would start no more: those running and this one share the jobs
        }
    }
    claimed.GiveBack(claimed.Count() - static_cast<unsigned>(threads.size()));
    shared.Work();
    for (std::thread& t : threads) t.join();
    shared.RethrowFirst();
}

}  // namespace tabry
