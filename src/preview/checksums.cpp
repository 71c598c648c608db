/*
 * Computes CRC-32 one byte at a time through a 256-entry table built at compile time, and Adler-32
 * as two running sums reduced block by block, both resumable from an earlier result.
 */
#include "preview/checksums.h"

#include <array>

namespace tabry::preview {

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr auto CrcTable = MakeCrcTable();

// The largest number of bytes whose Adler sums cannot overflow 32 bits before the modulo.
constexpr std::size_t AdlerBlock = 5552;
constexpr std::uint32_t AdlerModulus = 65521;

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    // The register is held inverted during the loop and inverted back on return, so a returned
    // value passed in again restores the register exactly where it stopped.
    crc = ~crc;
    for (const std::uint8_t b : bytes) crc = CrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
    std::uint32_t a = adler & 0xFFFF;
    std::uint32_t b = adler >> 16;
    while (!bytes.empty()) {
        const std::size_t n = bytes.size() < AdlerBlock ? bytes.size() : AdlerBlock;
        for (std::size_t i = 0; i < n; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= AdlerModulus;
        b %= AdlerModulus;
        bytes = bytes.subspan(n);
    }
    return (b << 16) | a;
}

}  // namespace tabry::preview
