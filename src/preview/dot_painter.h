#pragma once
// Strikes round dots of ink on a raster. Each strike darkens what is under it, so dots that
// overlap, and lines printed twice, come out darker, as on paper. Dots are placed to a quarter
// of a pixel, from stamps made once per resolution.

#include <array>
#include <cstdint>
#include <vector>

#include "preview/raster.h"

namespace tabry::preview {

class DotPainter {
  public:
    // A dot `diameter` pixels across.
    explicit DotPainter(double diameter);

    // Strikes one dot centred at (x, y) in pixels with ink `colour` (a RibbonInks index). Returns
    // false when part of the dot fell outside the raster (that part is lost).
    bool Strike(Raster& raster, double x, double y, std::uint8_t colour) const;

  private:
    static constexpr int Phases = 4;
    int reach_;  // pixels either side of the centre pixel
    int side_;   // 2 * reach_ + 1
    // Coverage 0..255 by phase (y phase * Phases + x phase), then by pixel, with the box of
    // the pixels that have any.
    struct Stamp {
        std::vector<std::uint8_t> level;
        int left = 0, top = 0, right = -1, bottom = -1;
    };
    std::array<Stamp, Phases * Phases> stamps_;
    // Per ink, coverage level and channel: what the channel is multiplied by, in 1/256.
    std::vector<std::array<std::uint16_t, 3>> factors_;
};

}  // namespace tabry::preview
