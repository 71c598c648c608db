#pragma once
// Reads back the PNG files the preview writes, and the pages pdftoppm renders, through libpng:
// a decoder that is not the program's own. Any PNG comes back as 8-bit RGB, with the
// resolution of its pHYs chunk.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "preview/raster.h"

namespace tabry::preview::test {

std::optional<Raster> DecodePng(std::span<const std::uint8_t> file);
std::optional<Raster> ReadPngFile(const std::string& path);

}  // namespace tabry::preview::test
