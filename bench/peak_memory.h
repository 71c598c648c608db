#pragma once
// The peak memory of a program measured by GNU time around it. A child's own ru_maxrss is no
// good here: Linux counts in it the memory of the process it was forked from, up to its exec,
// so a benchmark that holds large buffers would see them in every program it starts.

#include <fstream>
#include <string>
#include <vector>

namespace tabry::bench {

inline constexpr const char* TimeProgram = "/usr/bin/time";

// `command` run under GNU time, which writes the peak in kilobytes to `report`.
inline std::vector<std::string> UnderTime(const std::vector<std::string>& command,
                                          const std::string& report) {
    std::vector<std::string> timed = {TimeProgram, "-f", "%M", "-o", report};
    timed.insert(timed.end(), command.begin(), command.end());
    return timed;
}

// The peak that GNU time wrote, in kilobytes; 0 when there is none.
inline long PeakKilobytes(const std::string& report) {
    std::ifstream in(report);
    long kilobytes = 0;
    in >> kilobytes;
    return in ? kilobytes : 0;
}

}  // namespace tabry::bench
