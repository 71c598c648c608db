#pragma once
// The two checksums a PNG file carries: CRC-32 over each chunk and Adler-32 over the zlib data.

#include <cstdint>
#include <span>

namespace tabry::preview {

// CRC-32 (polynomial 0xEDB88320, as in PNG, gzip and zip). Pass the previous result to go on
// over more bytes.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// Adler-32 as zlib defines it; start from 1.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);

}  // namespace tabry::preview
