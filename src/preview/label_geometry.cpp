/*
 * Picks a picture width for the ink and converts inches to pixels, never fewer than one.
 */
#include "preview/label_geometry.h"

#include <algorithm>
#include <cmath>

namespace tabry::preview {

double GuessLabelWidth(double inkWidthInches) {
    const double needed = inkWidthInches + LeftMarginInches;
    for (const double width : StockWidthsInches) {
        if (needed <= width) return width;
    }
    // A need of 5.2 inches gives ceil(10.4) / 2 = 5.5.
    return std::ceil(needed * 2) / 2;
}

int ToPixels(double inches, int dotsPerInch) {
    return std::max(1, static_cast<int>(std::lround(inches * dotsPerInch)));
}

}  // namespace tabry::preview
