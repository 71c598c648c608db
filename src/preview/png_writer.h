#pragma once
// Writes a raster as a PNG file: 8-bit RGB, one IDAT chunk compressed by our own deflate, and
// the resolution in a pHYs chunk so the picture prints at the label's real size.

#include <cstdint>
#include <vector>

#include "preview/raster.h"

namespace tabry::preview {

std::vector<std::uint8_t> EncodePng(const Raster& raster);

}  // namespace tabry::preview
