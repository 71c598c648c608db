#pragma once
// The layout of a FAT12 or FAT16 volume, from the BIOS parameter block of its boot sector or,
// for the early 5.25-inch formats that have none, from the media byte that opens the FAT.

#include <cstdint>
#include <optional>
#include <span>

namespace tabry {

struct FatGeometry {
    std::uint32_t bytesPerSector = 0;
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t reservedSectors = 0;
    std::uint32_t fatCount = 0;
    std::uint32_t rootEntries = 0;
    std::uint32_t totalSectors = 0;
    std::uint32_t sectorsPerFat = 0;
    std::uint8_t media = 0;

    // Derived by ResolveGeometry.
    std::uint64_t fatOffset = 0;
    std::uint64_t rootOffset = 0;
    std::uint32_t rootBytes = 0;
    std::uint64_t dataOffset = 0;
    std::uint32_t clusterBytes = 0;
    std::uint32_t clusterCount = 0;  // data clusters, numbered 2 .. clusterCount + 1
    int fatBits = 12;
};

inline constexpr std::size_t BootSectorSize = 512;
// The early formats keep their FAT right after a 512-byte boot sector.
inline constexpr std::uint64_t EarlyFatOffset = 512;

// Where a volume's sectors lie on the disk: what a sector image needs to lay the tracks of an
// archive out in the order DOS numbers sectors (side by side within a cylinder, 1-based).
struct DiskLayout {
    std::uint32_t bytesPerSector = 0;
    std::uint32_t sectorsPerTrack = 0;
    std::uint32_t heads = 0;
    std::uint32_t totalSectors = 0;
};

// The geometry of the BIOS parameter block, when the boot sector holds a sound one.
[[nodiscard]] std::optional<FatGeometry> GeometryFromBootSector(
    std::span<const std::uint8_t, BootSectorSize> boot);
// The geometry of an early format (160, 180, 320 or 360 KB) named by the first three bytes of
// its FAT: the media byte FE, FC, FF or FD followed by FF FF.
[[nodiscard]] std::optional<FatGeometry> GeometryFromMediaByte(
    std::span<const std::uint8_t, 3> fatStart);
// The layout of a sound BIOS parameter block, or of an early format named by its media byte;
// nothing when neither describes a FAT12/16 volume with a usable track size.
[[nodiscard]] std::optional<DiskLayout> LayoutFromBootSector(
    std::span<const std::uint8_t, BootSectorSize> boot);
[[nodiscard]] std::optional<DiskLayout> LayoutFromMediaByte(
    std::span<const std::uint8_t, 3> fatStart);

}  // namespace tabry
