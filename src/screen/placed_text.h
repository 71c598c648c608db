#pragma once
// A fixed text at a fixed place of the screen.

#include <string_view>

#include "platform/screen_model.h"

namespace tabry {

struct PlacedText {
    int row;
    int col;
    std::string_view text;
};

// Writes the text at its place in the colours selected.
inline void Show(Screen& screen, const PlacedText& placed) {
    screen.PrintAt(placed.row, placed.col, placed.text);
}
// Writes the text at its place in the given colours, which stay selected.
inline void Show(Screen& screen, const PlacedText& placed, Colours colours) {
    screen.PrintAt(placed.row, placed.col, colours, placed.text);
}

}  // namespace tabry
