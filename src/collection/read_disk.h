#pragma once
// Reads a source (a raw, archive or flux disk image, a KryoFlux stream folder, a block device,
// a host folder) into what the catalogue keeps of it, its format told as the drives tell it
// (disk_image.h): the checksums of the source as it lies and of its decoded sector
// image, the boot sector's facts, the notes, and every entry of the tree with the checksums of
// its contents. Nothing is ever written to a source.

#include <optional>
#include <string>

#include "collection/disk_record.h"

namespace tabry::collection {

struct ReadOutcome {
    std::optional<DiskRecord> disk;
    std::string problem;  // why there is no disk
};

// Safe to call from several threads at once, each for a source of its own.
[[nodiscard]] ReadOutcome ReadDisk(const std::string& source);

// The absolute, normal form of a path: what the catalogue knows a source by.
[[nodiscard]] std::string SourcePath(const std::string& path);

}  // namespace tabry::collection
