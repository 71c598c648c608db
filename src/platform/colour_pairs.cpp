/*
 * Numbers colour combinations from 1 upwards and finds them again by key.
 */
#include "platform/colour_pairs.h"

namespace tabry {

std::optional<ColourPairs::Pair> ColourPairs::For(std::int16_t fg, std::int16_t bg) {
    const auto key = std::make_pair(fg, bg);
    if (const auto it = pairs_.find(key); it != pairs_.end()) return Pair{it->second, false};
    const int next = static_cast<int>(pairs_.size()) + 1;
    // Pair 0 counts: with capacity 8, the seventh combination gets 7, the eighth nothing.
    if (next >= capacity_) return std::nullopt;
    pairs_.emplace(key, static_cast<short>(next));
    return Pair{static_cast<short>(next), true};
}

}  // namespace tabry
