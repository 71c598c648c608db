#pragma once
// The walk of a disk's directory tree: depth first, a directory's own files before those of
// its subdirectories, entries in directory order. File names go to the catalogue (the first
// 750 are kept, every one is counted); subdirectories are counted before they are walked, so
// the count includes those too deep to be read and those that cannot be entered. Each
// directory is searched once; its subdirectories are entered by their place in it and left
// with "..".

#include <string_view>

#include "platform/platform.h"

namespace tabry {

struct Context;

// Sees every file the walk meets, in walk order: the directory it lies in (its path from the
// root, without leading backslash; empty for the root) and its search record.
class WalkObserver {
  public:
    virtual ~WalkObserver() = default;
    virtual void File(std::string_view directory, const SearchRecord& record) = 0;
};

// The root is walked with depth value 5 and each level below adds 5.
inline constexpr int RootDepth = 5;
inline constexpr int DepthStep = 5;
// A directory with a greater depth value is reported as "Too many levels" and not read.
inline constexpr int MaxDepth = 45;

// Walks the current directory of the default drive and everything below it, and leaves it
// current again. After each file name the keyboard is polled once (function keys are served):
// Esc ends the program, other keys are discarded. With an observer (may be null), each file is
// also shown to it, before the poll.
void WalkDirectory(Context& ctx, int depth, WalkObserver* observer = nullptr);

// The walk's poll of the keyboard: serves the function keys and takes one waiting key; Esc
// ends the program (the scan puts the drive and directory back as the end unwinds).
void PollForEscape(Context& ctx);

}  // namespace tabry
