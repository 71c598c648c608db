#pragma once
// Where the print head puts things on the label, in inches.

#include "preview/print_marks.h"

namespace tabry::preview {

// The first column prints this far in from the label's left edge.
inline constexpr double LeftMarginInches = 1.0 / 16;
// A full-height character spans the top eight pins of the head, 1/72 inch apart; super- and
// subscripts are half as tall, in the upper or lower half of that span.
inline constexpr double CharacterHeightInches = 8.0 / 72;
inline constexpr double PinDiameterInches = 1.0 / 72;
// Double strike prints each line a second time, this much lower.
inline constexpr double DoubleStrikeDropInches = 1.0 / 216;
// The label stock's widths, narrowest first.
inline constexpr double StockWidthsInches[] = {3.5, 4.0, 5.0};
inline constexpr double CornerRadiusInches = 1.0 / 16;

// Resolutions the pictures can have.
inline constexpr int MinDotsPerInch = 144;
inline constexpr int MaxDotsPerInch = 600;
inline constexpr int DefaultDotsPerInch = 144;

// The narrowest stock that holds print reaching `inkWidthInches` from the left margin; wider
// print gets a picture rounded up to the next half inch.
double GuessLabelWidth(double inkWidthInches);

// Pixels for a length in inches at a resolution (at least one).
int ToPixels(double inches, int dotsPerInch);

}  // namespace tabry::preview
