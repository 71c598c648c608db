#pragma once
// The process a test's command started, found by the id the command wrote to a file.

#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace tabry::test {

// The process id written to `path`, or 0.
inline pid_t PidInFile(const std::string& path) {
    std::ifstream in(path);
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
}

// Whether process `pid` (above 0) still runs, or is not reaped yet.
inline bool ProcessRuns(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH);
}

}  // namespace tabry::test
