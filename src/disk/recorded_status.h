#pragma once
// The status that an archive image records for each sector it holds, read from the archive's
// own records: libdsk reads the data of a sector but not always what the archive says of it.
//   ImageDisk: a record type a sector (unavailable; normal, deleted data, data error and both,
//   each stored whole or as one repeated byte).
//   TeleDisk (not packed whole): a flags byte a sector (CRC error, deleted data, no data).
// The readers trust nothing: a record that runs past the file's end, or of no known type, ends
// the reading, and what was read before it stands.

#include <cstdint>
#include <span>
#include <vector>

#include "disk/fat_boot_sector.h"
#include "platform/sector_image.h"

namespace tabry {

struct RecordedSector {
    std::uint8_t cylinder = 0;  // the physical track's, as libdsk reads it
    std::uint8_t head = 0;
    std::uint8_t sector = 0;  // the number in the sector's ID
    SectorStatus status = SectorStatus::Read;
};

[[nodiscard]] std::vector<RecordedSector> ImageDiskRecords(std::span<const std::uint8_t> file);
[[nodiscard]] std::vector<RecordedSector> TeleDiskRecords(std::span<const std::uint8_t> file);
// The records of an ImageDisk or TeleDisk file, told by its signature; none for another.
[[nodiscard]] std::vector<RecordedSector> RecordedSectors(std::span<const std::uint8_t> file);

// How libdsk's answer to the read of a sector (one of its DSK_ERR_ codes) stands as a status.
[[nodiscard]] SectorStatus StatusOfReadError(int error);

// Lays what the records say over the statuses of a decoded disk laid out as `layout`: a sector
// the archive marks bad, missing or deleted is so whatever libdsk gave for it; a sector that
// libdsk could not read stays as libdsk left it. A sector recorded more than once counts as
// read when one of its copies is.
void ApplyRecordedStatuses(std::span<const RecordedSector> records, const DiskLayout& layout,
                           SectorImageWriter& out);

}  // namespace tabry
