#pragma once
// What a series of screens needs to be drawn, as a yardstick for what a program sends: the
// screens are read back from the program's own output (a terminal emulator), and each change
// from one screen to the next is costed as the plain writing of the cells that look different
// (a cursor address for each run of them, colour and attribute codes where the look changes,
// the characters), or, where whole rows moved, as one scroll of them and the plain writing of
// the rest, whichever is less.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tabry::bench {

struct DrawingCost {
    std::size_t frames = 0;
    std::size_t cells = 0;  // cells that changed, over all frames
    std::size_t bytes = 0;  // what the changes need
};

// `before`: everything the program sent up to the first screen of the series; `screens`: what
// it sent for each screen after that, one group each.
DrawingCost NeededBytes(std::string_view before, const std::vector<std::string>& screens,
                        int rows = 25, int columns = 80);

}  // namespace tabry::bench
