#pragma once
// Deflate decompression (stored, fixed and dynamic Huffman blocks), for the gzip-compressed
// console fonts and for reading pictures back. Damaged or truncated data gives nothing, never
// a crash, and output beyond `maxOutput` bytes counts as damage.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tabry::preview {

inline constexpr std::size_t DefaultMaxInflated = std::size_t{64} << 20;

// Raw deflate data; `consumed`, when given, receives the number of input bytes the data took.
std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> data,
                                                 std::size_t maxOutput = DefaultMaxInflated,
                                                 std::size_t* consumed = nullptr);

// A zlib stream (header, deflate data, Adler-32 checked).
std::optional<std::vector<std::uint8_t>> ZlibDecompress(std::span<const std::uint8_t> data,
                                                        std::size_t maxOutput = DefaultMaxInflated);

// The first member of a gzip file (header fields skipped, CRC-32 and length checked).
std::optional<std::vector<std::uint8_t>> Gunzip(std::span<const std::uint8_t> data,
                                                std::size_t maxOutput = DefaultMaxInflated);

bool LooksGzipped(std::span<const std::uint8_t> data);

}  // namespace tabry::preview
