#pragma once
// A picture of a disk's surface for a terminal: one row a cylinder, its number and then each
// side's sectors in order, one character a sector by its status, so that a scratch shows as a
// short run across a few cylinders and a worn disk as marks all over. Coloured, each status
// in a colour of its own; plain, the characters alone tell.

#include <string>
#include <vector>

#include "disk/sector_health.h"

namespace tabry {

// The header row, the rows of the cylinders and the legend; `colour` adds the terminal's
// colour sequences around the marks.
[[nodiscard]] std::vector<std::string> SurfacePicture(const SectorSurface& surface, bool colour);

}  // namespace tabry
