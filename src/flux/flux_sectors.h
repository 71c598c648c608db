#pragma once
// The sectors of a track's bit cells in IBM PC order: an ID field (address mark, cylinder,
// head, sector number, size code, CRC), then a data field (address mark, 128 << size bytes,
// CRC). MFM marks its fields with the sync A1 A1 A1 whose clock lacks one pulse; FM, the single
// density, with marks of a clock pattern of their own.

#include <cstdint>
#include <span>
#include <vector>

#include "flux/flux_pll.h"

namespace tabry {

enum class FluxEncoding : std::uint8_t { Mfm, Fm };

struct SectorId {
    std::uint8_t cylinder = 0;
    std::uint8_t head = 0;
    std::uint8_t sector = 0;
    std::uint8_t sizeCode = 0;
    std::uint32_t Bytes() const { return std::uint32_t{128} << (sizeCode & 7); }
};

struct FoundSector {
    SectorId id;
    std::vector<std::uint8_t> data;  // empty when the data field was not found whole
};

// The ID fields of `cells` whose CRC holds, each with its data when the data field's CRC
// holds too, in the order they pass the head.
[[nodiscard]] std::vector<FoundSector> FindSectors(const BitCells& cells, FluxEncoding encoding);

}  // namespace tabry
