/*
 * Keeps the picture as one run of bytes, three to a pixel and without padding between rows.
 */
#include "preview/raster.h"

namespace tabry::preview {

Raster::Raster(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 3) {
    Fill(fill);
}

Rgb Raster::At(int x, int y) const {
    const std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 3;
    return {p[0], p[1], p[2]};
}

// Precondition, as for At: Contains(x, y) holds, since the position is not checked.
void Raster::Set(int x, int y, Rgb colour) {
    std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 3;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

void Raster::Fill(Rgb colour) {
    for (std::size_t i = 0; i < pixels_.size(); i += 3) {
        pixels_[i] = colour.r;
        pixels_[i + 1] = colour.g;
        pixels_[i + 2] = colour.b;
    }
}

}  // namespace tabry::preview
