/*
 * Reads the descriptive fields of a boot sector, but only after GeometryFromBootSector accepts its
 * parameter block, so that other data is not reported as names. The serial number, label and
 * file-system type also need the extended signature; without it they stay unset.
 */
#include "disk/fat_boot_facts.h"

#include <cstdio>
#include <string_view>

namespace tabry {

namespace {

constexpr std::size_t OemAt = 3;
constexpr std::size_t OemBytes = 8;
constexpr std::size_t ExtendedSignatureAt = 38;
constexpr std::uint8_t ExtendedSignature = 0x29;
constexpr std::size_t SerialAt = 39;
constexpr std::size_t LabelAt = 43;
constexpr std::size_t LabelBytes = 11;
constexpr std::size_t FileSystemAt = 54;
constexpr std::size_t FileSystemBytes = 8;

std::string Field(std::span<const std::uint8_t, BootSectorSize> boot, std::size_t at,
                  std::size_t size) {
    std::string text(reinterpret_cast<const char*>(boot.data() + at), size);
    // The view is given its length because a bare literal would end at the NUL; a field of padding
    // alone finds npos and becomes empty.
    const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

std::optional<BootFacts> ReadBootFacts(std::span<const std::uint8_t, BootSectorSize> boot) {
    if (!GeometryFromBootSector(boot)) return std::nullopt;
    BootFacts facts;
    facts.oemName = Field(boot, OemAt, OemBytes);
    if (boot[ExtendedSignatureAt] == ExtendedSignature) {
        // Little-endian; the top byte is widened first so that its shift cannot reach an int's
        // sign bit.
        facts.serial = boot[SerialAt] | (boot[SerialAt + 1] << 8) | (boot[SerialAt + 2] << 16) |
                       (static_cast<std::uint32_t>(boot[SerialAt + 3]) << 24);
        facts.label = Field(boot, LabelAt, LabelBytes);
        facts.fileSystem = Field(boot, FileSystemAt, FileSystemBytes);
    }
    return facts;
}

std::string SerialText(std::uint32_t serial) {
    char text[10];
    std::snprintf(text, sizeof text, "%04X-%04X", serial >> 16, serial & 0xFFFF);
    return text;
}

}  // namespace tabry
