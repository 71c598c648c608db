/*
 * Computes the CRC a byte at a time through a 256-entry table built at compile time; passing a
 * result back as `crc` continues it over further bytes.
 */
#include "flux/flux_crc.h"

#include <array>

namespace tabry {

namespace {

constexpr std::uint16_t Polynomial = 0x1021;

constexpr std::array<std::uint16_t, 256> MakeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        auto crc = static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit) {
            const bool top = (crc & 0x8000) != 0;
            crc = static_cast<std::uint16_t>(crc << 1);
            // The bit shifted out decides the XOR: byte 01 starts as 0100, reaches 8000 after
            // seven shifts, and the eighth leaves 1021.
            if (top) crc ^= Polynomial;
        }
        table[byte] = crc;
    }
    return table;
}

constexpr auto Table = MakeTable();

}  // namespace

std::uint16_t FloppyCrc(std::span<const std::uint8_t> bytes, std::uint16_t crc) {
    for (const std::uint8_t b : bytes) {
        crc = static_cast<std::uint16_t>((crc << 8) ^ Table[((crc >> 8) ^ b) & 0xFF]);
    }
    return crc;
}

}  // namespace tabry
