#pragma once
// A track's sectors from its flux: each revolution through the loop and the field reader, MFM
// first and then FM, until every sector whose ID was seen has a copy whose CRC holds. A
// revolution is read on into the next one (or, where a file holds one revolution, into its
// own start) far enough that a sector lying across the index is read whole.

#include <span>
#include <vector>

#include "flux/flux_sectors.h"
#include "flux/flux_track.h"

namespace tabry {

// The track's sectors by ID, the first good copy of each; a sector whose ID was seen but no
// data field whole has empty data.
[[nodiscard]] std::vector<FoundSector> DecodeTrack(const FluxTrack& track);

// The sectors of each track, as DecodeTrack gives them; the first look at each (MFM, its first
// revolution) is taken for all of them side by side.
[[nodiscard]] std::vector<std::vector<FoundSector>> DecodeTracks(std::span<const FluxTrack> tracks);

}  // namespace tabry
