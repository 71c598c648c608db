/*
 * Stores the widths as runs of equal values and replays them in order, one for each call of Next.
 */
#include "preview/label_widths.h"

#include <limits>

namespace tabry::preview {

void LabelWidths::Add(double inches) {
    const float width = inches > 0
                            ? static_cast<float>(inches)
                            : (runs_.empty() ? static_cast<float>(last_) : runs_.back().inches);
    // A run whose count is full is followed by a new one, so the count cannot wrap.
    if (!runs_.empty() && runs_.back().inches == width &&
        runs_.back().setUps < std::numeric_limits<std::uint32_t>::max()) {
        ++runs_.back().setUps;
    } else {
        runs_.push_back({1, width});
    }
}

double LabelWidths::Next() {
    while (run_ < runs_.size() && taken_ == runs_[run_].setUps) {
        ++run_;
        taken_ = 0;
    }
    // Once the runs are used up, the last width repeats.
    if (run_ == runs_.size()) return runs_.empty() ? last_ : runs_.back().inches;
    ++taken_;
    return runs_[run_].inches;
}

}  // namespace tabry::preview
