#pragma once
// A small deflate compressor for the pictures: one block of the fixed Huffman codes, and
// back-references found by a single hash probe a position. PNG rows filtered against their
// left or upper neighbours are mostly runs of zeros and repeated dot patterns, so this gets
// most of what a full compressor would for a label picture, at a fraction of the code.

#include <cstdint>
#include <span>
#include <vector>

namespace tabry::preview {

// Raw deflate data (no header or checksum).
std::vector<std::uint8_t> DeflateRaw(std::span<const std::uint8_t> bytes);

// A zlib stream: header, deflate data, Adler-32.
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes);

}  // namespace tabry::preview
