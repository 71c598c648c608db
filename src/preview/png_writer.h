#pragma once
// Writes a raster as a PNG file through libpng: 8-bit RGB, and the resolution in a pHYs chunk
// so that the picture prints at the label's real size.

#include <cstdint>
#include <vector>

#include "preview/raster.h"

namespace tabry::preview {

// The whole file; empty when libpng fails (it does not for a raster of a sane size).
std::vector<std::uint8_t> EncodePng(const Raster& raster);

}  // namespace tabry::preview
