#pragma once
// The program's arguments: the full-screen program's option string, or the options of the
// front ends that run without a terminal (--batch, --list) and the answers --help and
// --version. Arguments that begin with "--" are the front ends'; anything else is the
// full-screen program's command tail, as it always was.

#include <string>
#include <vector>

namespace tabry {

enum class FrontEnd { FullScreen, Help, Version, Batch, List, UsageError };

struct CommandLine {
    FrontEnd frontEnd = FrontEnd::FullScreen;
    std::string optionString;  // --batch=OPTIONS: the program's own option string
    int count = 1;             // --count=N: labels per disk
    bool continuation = false;
    std::vector<std::string> sources;
    std::string error;  // why the arguments are a usage error, terminal-safe
};

inline constexpr int FewestBatchLabels = 1;
inline constexpr int MostBatchLabels = 99;

// `arguments`: without the program's name.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace tabry
