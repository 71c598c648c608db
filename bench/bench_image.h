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
const std::string& BenchArchive(const test::ArchiveFormat& format);

}  // namespace tabry::bench
