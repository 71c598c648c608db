#pragma once
// The label width of every page set-up of a stream. A set-up (a reset, a page length) is where
// the printer gets its stock: every label after it, up to the next, is of one width, as they
// are on the printer. The survey finds each set-up's width from its labels; the drawing takes
// them in the same order.

#include <cstdint>
#include <vector>

#include "preview/label_geometry.h"

namespace tabry::preview {

class LabelWidths {
  public:
    // No set-up yet: the narrowest stock.
    LabelWidths() : LabelWidths(StockWidthsInches[0]) {}
    // Every set-up of this width (a width named on the command line).
    static LabelWidths Fixed(double inches) { return LabelWidths(inches); }

    // The width of the next set-up; 0 when it holds no label, which then takes the width
    // before it.
    void Add(double inches);
    // The width of the set-up that begins now, from the first on.
    double Next();

  private:
    struct Run {
        std::uint32_t setUps;
        float inches;
    };
    std::vector<Run> runs_;
    double last_;  // the width before the first set-up, and of every set-up when fixed
    std::size_t run_ = 0;
    std::uint32_t taken_ = 0;

    explicit LabelWidths(double last) : last_(last) {}
};

}  // namespace tabry::preview
