#pragma once
// Reads back the PNG files the preview writes (8-bit RGB, any filter), checking every chunk's
// CRC, so the tests look at the pixels of the written file.

#include <cstdint>
#include <optional>
#include <span>

#include "preview/raster.h"

namespace tabry::preview::test {

std::optional<Raster> DecodePng(std::span<const std::uint8_t> file);

}  // namespace tabry::preview::test
