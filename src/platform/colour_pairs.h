#pragma once
// The terminal's colour pairs, handed out as foreground/background combinations appear. Pair 0
// is the terminal's own default and never handed out.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace tabry {

class ColourPairs {
  public:
    // Pair numbers are shorts in the ncurses calls that define and use them.
    static constexpr int LargestPairNumber = std::numeric_limits<short>::max();

    // `capacity`: how many pairs the terminal has, pair 0 included.
    explicit ColourPairs(int capacity) : capacity_(std::min(capacity, LargestPairNumber + 1)) {}

    struct Pair {
        short number = 0;
        bool fresh = false;  // just handed out: the terminal must be told its colours
    };
    // The pair for a combination; nothing when every pair is taken.
    std::optional<Pair> For(std::int16_t fg, std::int16_t bg);
    // Forgets every pair (they will be handed out again from the start).
    void Clear() { pairs_.clear(); }

  private:
    int capacity_;
    std::map<std::pair<std::int16_t, std::int16_t>, short> pairs_;
};

}  // namespace tabry
