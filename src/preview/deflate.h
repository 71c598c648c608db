#pragma once
// A small deflate compressor for the pictures: one block of the fixed Huffman codes, with
// repeats of the previous byte as the only back-references. PNG rows filtered against their
// left or upper neighbours are mostly runs of zeros, so this gets most of what a full
// compressor would for a label picture, at a fraction of the code.

#include <cstdint>
#include <span>
#include <vector>

namespace tabry::preview {

// Raw deflate data (no header or checksum).
std::vector<std::uint8_t> DeflateRaw(std::span<const std::uint8_t> bytes);

// A zlib stream: header, deflate data, Adler-32.
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes);

}  // namespace tabry::preview
