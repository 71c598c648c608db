#pragma once
// tabry --health: for every source (a disk image or a block device), on standard output, the
// summary of its sectors, the picture of its surface (in colour on a terminal, unless NO_COLOR
// is set) and what its bad sectors hit, then a blank line.

#include <string>

#include "disk/disk_health.h"

namespace tabry {

struct CommandLine;

// The exit status: 0 when every source was surveyed, 1 when one was skipped or the output
// could not be written.
[[nodiscard]] int RunHealth(const CommandLine& line);

// The report of one disk, as --health writes it: `source` already fit for the terminal; names
// from the disk shown as their glyphs when `utf8`, else as their nearest ASCII.
[[nodiscard]] std::string HealthReport(const std::string& source, const DiskHealth& health,
                                       bool colour, bool utf8);

}  // namespace tabry
