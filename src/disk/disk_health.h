#pragma once
// Surveys the health of a FAT volume: the status of every sector, from what the source knows
// of them (an archive's or a flux image's statuses), else by reading each one (a raw image or
// a block device, whose read errors count), a ddrescue mapfile beside a raw image, and the
// fill pattern of an imaging tool; then what each sector that was not read holds, by walking
// the volume's tree. The survey mounts a volume of its own over the same bytes, so it never
// disturbs a walk that the disk services have under way, and reads nothing twice from an
// archive (its sector image is decoded once).

#include <memory>
#include <optional>
#include <string>

#include "disk/sector_health.h"
#include "platform/byte_source.h"

namespace tabry {

struct HealthOptions {
    // The mapfile of a raw image, in place of the one found beside it; empty for that one.
    std::string mapFile;
};

// The health of the volume on `source`, read from `path`; `rawFile` tells a raw image file,
// whose mapfile counts. Nothing when the source holds no FAT volume that can be read.
[[nodiscard]] std::optional<DiskHealth> SurveyHealth(const std::shared_ptr<ByteSource>& source,
                                                     const std::string& path, bool rawFile,
                                                     const HealthOptions& options);

// The health of a disk image or block device at `path`, mounted as the drives mount it.
[[nodiscard]] std::optional<DiskHealth> SurveySource(const std::string& path,
                                                     const HealthOptions& options);

}  // namespace tabry
