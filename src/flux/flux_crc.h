#pragma once
// The CRC of a floppy disk's ID and data fields: CRC-CCITT (polynomial 1021, preset FFFF, no
// final inversion), over the address mark and the bytes that follow it.

#include <cstdint>
#include <span>

namespace tabry {

inline constexpr std::uint16_t FloppyCrcPreset = 0xFFFF;

[[nodiscard]] std::uint16_t FloppyCrc(std::span<const std::uint8_t> bytes,
                                      std::uint16_t crc = FloppyCrcPreset);

}  // namespace tabry
