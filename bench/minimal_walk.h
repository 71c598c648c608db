#pragma once
// The floor of the disk scan: a walk of a FAT image that makes the reads the program's reader
// makes, with pread on the image (the boot sector, the FAT, the root directory in pieces of
// 4 KB up to its end mark, each subdirectory cluster by cluster along its chain, the notes
// file's clusters), keeps nothing and only counts the entries. It trusts the image: it is
// meant for the sound disks of the benchmark.

#include <string>

namespace tabry::bench {

struct WalkCounts {
    int files = 0;
    int directories = 0;
};

WalkCounts MinimalWalk(const std::string& image);

}  // namespace tabry::bench
