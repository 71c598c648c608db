#pragma once
// The walk of a disk's directory tree: depth first, a directory's own files before those of
// its subdirectories, entries in directory order. File names go to the catalogue (the first
// 750 are kept, every one is counted); subdirectories are counted before they are walked, so
// the count includes those too deep to be read and those that cannot be entered. Each
// directory is searched once; its subdirectories are entered by their place in it and left
// with "..". An observer of every file is also shown those off the label, in the same order.

#include <cstddef>

#include "platform/platform.h"

namespace tabry {

struct DiskCatalogue;
class VolumeObserver;

// The root is walked with depth value 5 and each level below adds 5.
inline constexpr int RootDepth = 5;
inline constexpr int DepthStep = 5;
// A directory with a greater depth value is reported as too deep and not read.
inline constexpr int MaxDepth = 45;

// Walks the current directory of the default drive and everything below it into the
// catalogue's counts and names, and leaves it current again. An observer (may be null) sees
// each file, then is polled; it is told of a directory too deep to be read. Returns how many
// files an observer of every file was shown off the label.
std::size_t WalkDirectory(DiskServices& disk, DiskCatalogue& catalogue, int depth,
                          VolumeObserver* observer = nullptr);

}  // namespace tabry
