#pragma once
// What the benchmarks' floors share: a FAT image read with pread as plainly as it can be (the
// table, clusters and chains), trusting the image. The minimal walk counts its entries on it;
// the minimal lister writes the listing's line.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "disk/fat_boot_sector.h"

namespace tabry::bench {

inline constexpr std::size_t EntryBytes = 32;
inline constexpr std::size_t RootPiece = 4096;
inline constexpr std::uint8_t NotPlain = 0x1E;  // hidden, system, volume label, directory
inline constexpr std::uint8_t DirectoryOnly = 0x10;
inline constexpr int DeepestLevel = 8;  // the levels below the root that the scan reads
inline constexpr char NotesKey[] = "THIS525 TXT";

class MinimalFat {
  public:
    MinimalFat(int fd, const FatGeometry& g) : fd_(fd), g_(g), block_(g.clusterBytes) {}

    bool LoadFat() {
        const std::uint64_t entries = std::uint64_t{g_.clusterCount} + 2;
        const std::uint64_t needed = g_.fatBits == 12 ? (entries * 3 + 1) / 2 : entries * 2;
        fat_.resize(
            std::min<std::uint64_t>(needed, std::uint64_t{g_.sectorsPerFat} * g_.bytesPerSector));
        return Read(g_.fatOffset, fat_.data(), fat_.size());
    }

  protected:
    bool Read(std::uint64_t at, std::uint8_t* out, std::size_t size) const {
        return ::pread(fd_, out, size, static_cast<off_t>(at)) == static_cast<ssize_t>(size);
    }
    bool ReadCluster(std::uint32_t cluster) {
        return Read(g_.dataOffset + std::uint64_t{cluster - 2} * g_.clusterBytes, block_.data(),
                    block_.size());
    }
    std::size_t FatAt(std::uint32_t cluster) const {
        return g_.fatBits == 12 ? cluster + cluster / 2 : std::size_t{cluster} * 2;
    }
    std::uint32_t Next(std::uint32_t cluster) const {
        const std::size_t at = FatAt(cluster);
        const std::uint32_t v = fat_[at] | (fat_[at + 1] << 8);
        if (g_.fatBits == 16) return v;
        return (cluster & 1) ? v >> 4 : v & 0xFFF;
    }
    bool InData(std::uint32_t cluster) const {
        return cluster >= 2 && cluster < g_.clusterCount + 2 && FatAt(cluster) + 1 < fat_.size();
    }
    std::uint32_t EndMark() const { return g_.fatBits == 12 ? 0xFF8 : 0xFFF8; }

    int fd_;
    const FatGeometry& g_;
    std::vector<std::uint8_t> fat_;
    std::vector<std::uint8_t> block_;
};

}  // namespace tabry::bench
