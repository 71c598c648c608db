#pragma once
// The benchmark disk: a 1.2 MB floppy image made by mkfs.fat and mtools, holding 750 files in 40
// directories (30 in the root, 18 in each of ten directories and in each of their three
// subdirectories) and a two-line THIS525.TXT, labelled BENCH. Made once per process.
// It is also handed over as archive images converted from it.

#include <string>

#include "support/archive_fixture.h"
#include "support/fat_fixture.h"

namespace tabry::bench {

inline constexpr int BenchFiles = 750;
inline constexpr int BenchDirectories = 40;

test::FatImage& BenchImage();
// The benchmark disk written as an archive (dsktrans), made once per process and format.
const std::string& BenchArchive(const test::ArchiveType& format);

// The sizes of disk the scan is measured at, in files.
inline constexpr int TreeSizes[] = {100, 750, 2000, 10000, 16000};
// A disk of `files` files laid out as the benchmark disk: 29 files and THIS525.TXT in the root,
// then directories of 18 files each (the last of them holds the rest), each top directory
// followed by three subdirectories of its own, until the count is reached. Up to 750 files it
// is a 1.2 MB floppy (the 750-file one is the benchmark disk), beyond that a 64 MB FAT16 volume
// of 2 KB clusters. Made once per process and size.
const std::string& TreeImage(int files);
// How many directories that disk holds.
int TreeDirectories(int files);

}  // namespace tabry::bench
