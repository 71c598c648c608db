/*
 * Turns the fields of a boot sector, or a row of the table of early formats, into a FatGeometry.
 * Both ways end in Resolve, which refuses impossible numbers and derives the offsets, the FAT
 * width and the cluster count. The layout functions succeed only where the matching geometry
 * function does, and add the track and side counts that a geometry lacks. Nothing is kept between
 * calls, and a refusal at any step comes back as an empty optional.
 */
#include "disk/fat_boot_sector.h"

#include <algorithm>
#include <array>
#include <bit>

namespace tabry {

namespace {

// Cluster counts at which FAT16 begins and beyond which FAT32 would be needed.
constexpr std::uint32_t Fat16MinClusters = 4085;
constexpr std::uint32_t Fat16MaxClusters = 65524;
constexpr std::uint32_t DirEntryBytes = 32;

struct EarlyFormat {
    std::uint8_t media;
    std::uint32_t totalSectors;
    std::uint32_t sectorsPerCluster;
    std::uint32_t sectorsPerFat;
    std::uint32_t rootEntries;
    std::uint32_t sectorsPerTrack;
    std::uint32_t heads;
};

// Single and double sided, 8 and 9 sectors a track, 40 tracks, 512-byte sectors, two FATs.
constexpr std::array<EarlyFormat, 4> EarlyFormats = {{
    {0xFE, 320, 1, 1, 64, 8, 1},   // 160 KB
    {0xFC, 360, 1, 2, 64, 9, 1},   // 180 KB
    {0xFF, 640, 2, 1, 112, 8, 2},  // 320 KB
    {0xFD, 720, 2, 2, 112, 9, 2},  // 360 KB
}};
// A track holds at most this many sectors, and a disk has at most this many sides.
constexpr std::uint32_t MaxSectorsPerTrack = 255;
constexpr std::uint32_t MaxHeads = 255;

// The two FF bytes must follow, since a media byte alone could begin any data.
const EarlyFormat* EarlyFormatOf(std::span<const std::uint8_t, 3> fatStart) {
    if (fatStart[1] != 0xFF || fatStart[2] != 0xFF) return nullptr;
    for (const EarlyFormat& f : EarlyFormats) {
        if (f.media == fatStart[0]) return &f;
    }
    return nullptr;
}

std::uint32_t Word(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t Dword(std::span<const std::uint8_t> b, std::size_t at) {
    return Word(b, at) | (Word(b, at + 2) << 16);
}

// Fills the derived fields; nothing when the numbers cannot describe a FAT12/16 volume.
std::optional<FatGeometry> Resolve(FatGeometry g) {
    if (g.bytesPerSector < 128 || g.bytesPerSector > 4096 || !std::has_single_bit(g.bytesPerSector))
        return std::nullopt;
    if (g.sectorsPerCluster == 0 || g.sectorsPerCluster > 128 ||
        !std::has_single_bit(g.sectorsPerCluster))
        return std::nullopt;
    // FAT32 volumes also stop here: they keep zero in the 16-bit root-entry and FAT-size fields.
    if (g.reservedSectors == 0 || g.fatCount == 0 || g.rootEntries == 0 || g.sectorsPerFat == 0)
        return std::nullopt;
    const std::uint64_t bps = g.bytesPerSector;
    // Rounded up to whole sectors: 112 entries take 3584 bytes, exactly 7 sectors of 512, and a
    // 113th would need an eighth.
    const std::uint64_t rootSectors = (g.rootEntries * DirEntryBytes + bps - 1) / bps;
    const std::uint64_t dataSector =
        g.reservedSectors + std::uint64_t{g.fatCount} * g.sectorsPerFat + rootSectors;
    // Must come before the subtraction below, which is unsigned and would wrap if the data area
    // began past the end.
    if (dataSector >= g.totalSectors) return std::nullopt;
    // For the 360 KB format the data starts at sector 1 + 2 * 2 + 7 = 12, leaving 708 sectors or
    // 354 clusters. A remainder too small for a whole cluster is dropped.
    const std::uint64_t clusters = (g.totalSectors - dataSector) / g.sectorsPerCluster;
    if (clusters == 0 || clusters > Fat16MaxClusters) return std::nullopt;

    g.fatOffset = g.reservedSectors * bps;
    g.rootOffset = g.fatOffset + std::uint64_t{g.fatCount} * g.sectorsPerFat * bps;
    g.rootBytes = g.rootEntries * DirEntryBytes;
    g.dataOffset = dataSector * bps;
    g.clusterBytes = g.sectorsPerCluster * g.bytesPerSector;
    // The width follows from the count the sectors give, before the FAT's size limits it, because
    // the number of FAT entries itself depends on the width.
    g.fatBits = clusters < Fat16MinClusters ? 12 : 16;
    // A FAT too small for every cluster limits the clusters that can be reached.
    const std::uint64_t fatEntries = std::uint64_t{g.sectorsPerFat} * bps * 8 / g.fatBits;
    // Entries 0 and 1 belong to no cluster, so a FAT must hold more than two; this also keeps the
    // subtraction from wrapping.
    if (fatEntries <= 2) return std::nullopt;
    g.clusterCount = static_cast<std::uint32_t>(std::min<std::uint64_t>(clusters, fatEntries - 2));
    return g;
}

}  // namespace

std::optional<FatGeometry> GeometryFromBootSector(
    std::span<const std::uint8_t, BootSectorSize> boot) {
    FatGeometry g;
    g.bytesPerSector = Word(boot, 11);
    g.sectorsPerCluster = boot[13];
    g.reservedSectors = Word(boot, 14);
    g.fatCount = boot[16];
    g.rootEntries = Word(boot, 17);
    g.totalSectors = Word(boot, 19);
    // A 16-bit total of zero means that the count is in the 32-bit field instead.
    if (g.totalSectors == 0) g.totalSectors = Dword(boot, 32);
    g.media = boot[21];
    g.sectorsPerFat = Word(boot, 22);
    if (g.media < 0xF0) return std::nullopt;
    return Resolve(g);
}

std::optional<FatGeometry> GeometryFromMediaByte(std::span<const std::uint8_t, 3> fatStart) {
    const EarlyFormat* f = EarlyFormatOf(fatStart);
    if (f == nullptr) return std::nullopt;
    FatGeometry g;
    g.bytesPerSector = 512;
    g.sectorsPerCluster = f->sectorsPerCluster;
    // One reserved sector of 512 bytes puts the FAT at EarlyFatOffset.
    g.reservedSectors = 1;
    g.fatCount = 2;
    g.rootEntries = f->rootEntries;
    g.totalSectors = f->totalSectors;
    g.sectorsPerFat = f->sectorsPerFat;
    g.media = f->media;
    return Resolve(g);
}

std::optional<DiskLayout> LayoutFromBootSector(std::span<const std::uint8_t, BootSectorSize> boot) {
    const auto geometry = GeometryFromBootSector(boot);
    if (!geometry) return std::nullopt;
    // The geometry never looks at the words at 24 and 26, so a volume can have a sound geometry
    // and still get no layout.
    const DiskLayout layout{geometry->bytesPerSector, Word(boot, 24), Word(boot, 26),
                            geometry->totalSectors};
    if (layout.sectorsPerTrack == 0 || layout.sectorsPerTrack > MaxSectorsPerTrack ||
        layout.heads == 0 || layout.heads > MaxHeads)
        return std::nullopt;
    return layout;
}

std::optional<DiskLayout> LayoutFromMediaByte(std::span<const std::uint8_t, 3> fatStart) {
    const EarlyFormat* f = EarlyFormatOf(fatStart);
    // The geometry is worked out only as a check; the numbers returned come from the table row.
    if (f == nullptr || !GeometryFromMediaByte(fatStart)) return std::nullopt;
    return DiskLayout{512, f->sectorsPerTrack, f->heads, f->totalSectors};
}

}  // namespace tabry
