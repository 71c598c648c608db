#include "preview/dot_painter.h"

#include <algorithm>
#include <cmath>

#include "preview/ink.h"

namespace tabry::preview {

namespace {

constexpr int SamplesPerAxis = 4;  // supersampling of each stamp pixel
// A pin leaves more ink at its centre than at its rim, which shows the dots of a line.
constexpr double RimFade = 0.45;
constexpr int Levels = 256;

// The index of cell (row, col) of a grid `width` cells wide, kept row by row.
std::size_t Cell(int row, int col, int width) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(col);
}

}  // namespace

DotPainter::DotPainter(double diameter) {
    const double radius = diameter / 2;
    reach_ = static_cast<int>(std::ceil(radius + 0.5));  // the centre may sit up to 3/4 pixel off
    side_ = 2 * reach_ + 1;
    for (int py = 0; py < Phases; ++py) {
        for (int px = 0; px < Phases; ++px) {
            Stamp& stamp = stamps_[Cell(py, px, Phases)];
            stamp.level.resize(Cell(side_, 0, side_));
            stamp.left = stamp.top = side_;
            // The centre, relative to the stamp's top left corner.
            const double cx = reach_ + 0.5 + static_cast<double>(px) / Phases;
            const double cy = reach_ + 0.5 + static_cast<double>(py) / Phases;
            for (int j = 0; j < side_; ++j) {
                for (int i = 0; i < side_; ++i) {
                    double inked = 0;
                    for (int sy = 0; sy < SamplesPerAxis; ++sy) {
                        for (int sx = 0; sx < SamplesPerAxis; ++sx) {
                            const double dx = i + (sx + 0.5) / SamplesPerAxis - cx;
                            const double dy = j + (sy + 0.5) / SamplesPerAxis - cy;
                            const double d2 = (dx * dx + dy * dy) / (radius * radius);
                            if (d2 <= 1) inked += 1 - RimFade * d2;
                        }
                    }
                    const auto level = static_cast<std::uint8_t>(
                        std::lround(inked * 255 / (SamplesPerAxis * SamplesPerAxis)));
                    stamp.level[Cell(j, i, side_)] = level;
                    if (level == 0) continue;
                    stamp.left = std::min(stamp.left, i);
                    stamp.right = std::max(stamp.right, i);
                    stamp.top = std::min(stamp.top, j);
                    stamp.bottom = std::max(stamp.bottom, j);
                }
            }
        }
    }
    factors_.resize(RibbonInks.size() * Levels);
    for (std::size_t ink = 0; ink < RibbonInks.size(); ++ink) {
        const Rgb c = RibbonInks[ink];
        const std::array<int, 3> channel = {c.r, c.g, c.b};
        for (int level = 0; level < Levels; ++level) {
            for (std::size_t k = 0; k < 3; ++k) {
                const double taken = RibbonDensity * level / 255.0 * (1.0 - channel[k] / 255.0);
                factors_[ink * Levels + static_cast<std::size_t>(level)][k] =
                    static_cast<std::uint16_t>(std::lround(256 * (1.0 - taken)));
            }
        }
    }
}

bool DotPainter::Strike(Raster& raster, double x, double y, std::uint8_t colour) const {
    // To the nearest quarter pixel, measured from the centre of pixel 0, so that positions
    // that differ by whole pixels give the same stamp.
    const long qx = std::lround((x - 0.5) * Phases), qy = std::lround((y - 0.5) * Phases);
    const auto floorDiv = [](long q) {
        return q >= 0 ? q / Phases : -((-q + Phases - 1) / Phases);
    };
    const long px = floorDiv(qx), py = floorDiv(qy);
    const Stamp& stamp =
        stamps_[static_cast<std::size_t>((qy - py * Phases) * Phases + (qx - px * Phases))];
    const auto* factors = &factors_[static_cast<std::size_t>(colour % RibbonInks.size()) * Levels];
    const int left = static_cast<int>(px) - reach_;
    const int top = static_cast<int>(py) - reach_;
    bool whole = true;
    for (int j = stamp.top; j <= stamp.bottom; ++j) {
        const int row = top + j;
        for (int i = stamp.left; i <= stamp.right; ++i) {
            const std::uint8_t level = stamp.level[Cell(j, i, side_)];
            if (level == 0) continue;
            const int col = left + i;
            if (!raster.Contains(col, row)) {
                whole = false;
                continue;
            }
            std::uint8_t* p = raster.Row(row) + static_cast<std::size_t>(col) * 3;
            const auto& f = factors[level];
            for (std::size_t k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>((p[k] * f[k]) >> 8);
        }
    }
    return whole;
}

}  // namespace tabry::preview
