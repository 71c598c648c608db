#pragma once
// The words of a disk's health for a person: how many sectors were not read and of what
// status, the system areas they hit, and every damaged directory and file.

#include <string>
#include <string_view>
#include <vector>

#include "disk/sector_health.h"

namespace tabry {

// How a name read from the disk (code page 437) is shown.
using ShownName = std::string (*)(std::string_view cp437);

// "2 of 720 sectors not read: 1 unreadable, 1 filled", or "all 720 sectors read".
[[nodiscard]] std::string HealthSummary(const DiskHealth& health);
// The boot sector, the FAT copies, the damaged directories and files, one line each.
[[nodiscard]] std::vector<std::string> DamageLines(const DiskHealth& health, ShownName shown);

}  // namespace tabry
