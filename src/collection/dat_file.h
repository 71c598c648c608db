#pragma once
// A DAT file of a preservation group in the logiqx XML form: sets (game or machine elements)
// of rom entries, each with a name, a size and its checksums. Read with libxml2, without a
// network, without loading a DTD and without expanding entities into the tree.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tabry::collection {

struct DatRom {
    std::string name;
    std::uint64_t size = 0;
    std::optional<std::uint32_t> crc32;
    std::optional<std::array<std::uint8_t, 20>> sha1;
};

struct DatSet {
    std::string name;
    std::string description;
    std::vector<DatRom> roms;
};

struct DatFile {
    std::string name;  // the header's name, or empty
    std::vector<DatSet> sets;
};

// Nothing, with `problem` said, when the bytes are no logiqx DAT. A rom without a size or
// without any checksum the catalogue keeps is left out.
[[nodiscard]] std::optional<DatFile> ReadDat(std::span<const char> bytes, std::string& problem);

}  // namespace tabry::collection
