#pragma once
// Work shared out over the machine's cores: a few threads and the calling one take the jobs in
// turn from a counter until none are left. The threads started for all callers in the process
// together stay below MaxWorkers, and all of a call's threads have ended when it returns (a
// caller may fork right after).

#include <cstddef>
#include <functional>

namespace tabry {

inline constexpr unsigned MaxWorkers = 16;

// The cores this process may run on (its affinity), at least one.
[[nodiscard]] unsigned UsableCores();

// Calls `job` once for each of 0 .. jobs - 1, on as many threads at once as there are jobs and
// usable cores, MaxWorkers at most, the caller's among them (it goes on alone when other
// callers hold the rest, or the system starts no thread). A job that throws stops the others
// taking more; the first exception is thrown again once every thread has ended.
void ForEachOnCores(std::size_t jobs, const std::function<void(std::size_t)>& job);

}  // namespace tabry
