#pragma once
// The health of a disk: the status of each sector of its volume (sector_status.h), laid out in
// tracks and sides, and what the sectors that were not read hold: the boot sector, a FAT copy,
// a directory (whose entries there are not listed) or a file (by its cluster chain).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sector_status.h"

namespace tabry {

// The statuses of a volume's sectors in the order DOS numbers them, and the layout that puts
// them on tracks: sector i is on cylinder i / (sectorsPerTrack * heads), side
// (i / sectorsPerTrack) % heads.
struct SectorSurface {
    std::uint32_t sectorBytes = 0;
    std::uint32_t sectorsPerTrack = 0;
    std::uint32_t heads = 0;
    std::vector<SectorStatus> sectors;

    std::array<std::uint32_t, SectorStatusCount> Counts() const;
    std::uint32_t Cylinders() const;
};

// The statuses in the order that reports give them.
inline constexpr std::array<SectorStatus, SectorStatusCount> ReportOrder = {
    SectorStatus::Read, SectorStatus::Unreadable, SectorStatus::Missing, SectorStatus::Filled,
    SectorStatus::Deleted};

// The name of a status, as the listing and the catalogue write it ("read", "unreadable" ...).
std::string_view StatusName(SectorStatus status);
// The character of a status in a picture of the surface.
char StatusMark(SectorStatus status);

// The pattern with which Greaseweazle fills a sector it could not read, over and over.
inline constexpr std::string_view BadSectorFill = "-=[BAD SECTOR]=-";
// Whether the sector holds nothing but the fill pattern.
[[nodiscard]] bool IsFilled(std::span<const std::uint8_t> sector);

struct DamagedFile {
    std::string directory;  // code page 437, as the walk names it: "" for the root, "GAMES\DATA"
    std::string name;       // the 8.3 name as a search shows it
    std::uint32_t badSectors = 0;
};

struct DamagedDirectory {
    std::string directory;  // as a DamagedFile's; "" for the root
    std::uint32_t badSectors = 0;
    // The most entries that are not listed for the damage: those in the bad sectors, and on
    // from the first sector that cannot be read, where reading the directory stops.
    std::uint32_t unlistedEntries = 0;
};

struct DiskHealth {
    SectorSurface surface;
    std::uint32_t bootBadSectors = 0;
    std::vector<std::uint32_t> fatBadSectors;   // by FAT copy
    bool fatCopiesDiffer = false;               // in sectors that were read in every copy
    std::vector<DamagedDirectory> directories;  // in the order of the walk
    std::vector<DamagedFile> files;             // in the order of the walk
    std::string mapProblem;  // a ddrescue mapfile that was named or found but not taken

    // Some sector was not read, or the FAT copies differ.
    bool Damaged() const;
    // Sectors not read, of any status.
    std::uint32_t BadSectors() const;
    // The damage of a file of the walk; nothing when it is whole. Asked for every file of a
    // listing: IndexFiles first makes it a search of the index rather than of every file.
    const DamagedFile* FileAt(std::string_view directory, std::string_view name) const;
    void IndexFiles();

  private:
    std::vector<std::size_t> byPath_;  // `files` by directory and name, when indexed
};

}  // namespace tabry
