#pragma once
// The program's arguments. When the first begins with "--" they are the options of the front
// ends that run without a terminal (--batch, --list, --health) or ask for --help and --version.
// Otherwise they are the full-screen program's: at most one option string and up to two sources,
// which become drives A and B (as TABRY_DRIVE_A and TABRY_DRIVE_B name them), and "-h" for help.

#include <cstddef>
#include <string>
#include <vector>

namespace tabry {

enum class FrontEnd { FullScreen, Help, Version, Batch, List, Health, UsageError };

struct CommandLine {
    FrontEnd frontEnd = FrontEnd::FullScreen;
    std::string optionString;  // the program's own option string (full screen, --batch=OPTIONS)
    int count = 1;             // --count=N: labels per disk
    bool continuation = false;
    bool markDamaged = false;          // --mark-damaged: a damaged file's name marked on the label
    std::string mapFile;               // --map=FILE: the ddrescue mapfile of a raw image source
    std::vector<std::string> sources;  // full screen: drive A's, then drive B's
    std::string error;                 // why the arguments are a usage error, terminal-safe
};

inline constexpr int FewestBatchLabels = 1;
inline constexpr int MostBatchLabels = 99;
inline constexpr std::size_t MostDriveSources = 2;

// Whether a path names an existing file or folder (of any kind, a device among them).
using PathCheck = bool (*)(const std::string& path);
[[nodiscard]] bool PathExists(const std::string& path);

// `arguments`: without the program's name.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                                           PathCheck exists = PathExists);

}  // namespace tabry
