#pragma once
// What a FAT boot sector says about the disk beyond its layout: the OEM name the formatting
// program wrote, and, in an extended boot record, the volume serial number and the label and
// file-system type fields.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "disk/fat_boot_sector.h"

namespace tabry {

struct BootFacts {
    std::string oemName;                  // the 8 bytes at offset 3, code page 437, blanks cut
    std::optional<std::uint32_t> serial;  // only with the extended boot signature 0x29
    std::string label;                    // the boot sector's own label field (not DOS's label)
    std::string fileSystem;               // "FAT12   " and the like, blanks cut
};

// Nothing when the sector holds no BIOS parameter block (an early disk without one).
[[nodiscard]] std::optional<BootFacts> ReadBootFacts(
    std::span<const std::uint8_t, BootSectorSize> boot);

// A serial number as DOS shows it: "1234-ABCD".
[[nodiscard]] std::string SerialText(std::uint32_t serial);

}  // namespace tabry
