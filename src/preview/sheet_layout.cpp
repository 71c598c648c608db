#include "preview/sheet_layout.h"

#include <algorithm>

namespace tabry::preview {

namespace {

// Rounding must not push a label that fits exactly onto the next row.
constexpr double Slack = 1e-6;

}  // namespace

Placement SheetLayout::Place(double width, double height) {
    const double right = paper_.width - SheetMarginPoints;
    const double bottom = paper_.height - SheetMarginPoints;
    Placement p;
    p.scale =
        std::min({1.0, (right - SheetMarginPoints) / width, (bottom - SheetMarginPoints) / height});
    width *= p.scale;
    height *= p.scale;
    if (started_ && x_ + width > right + Slack) {  // the row is full
        x_ = SheetMarginPoints;
        y_ += rowHeight_ + LabelGapPoints;
        rowHeight_ = 0;
    }
    if (!started_ || y_ + height > bottom + Slack) {  // the sheet is full
        p.newSheet = true;
        started_ = true;
        x_ = y_ = SheetMarginPoints;
        rowHeight_ = 0;
    }
    p.x = x_;
    p.y = y_;
    x_ += width + LabelGapPoints;
    rowHeight_ = std::max(rowHeight_, height);
    return p;
}

}  // namespace tabry::preview
