#pragma once
// What the three selection menus share: their colours, headings and the hint on row 25.

#include <array>
#include <string_view>
#include <vector>

#include "foundation/ui.h"
#include "screen/placed_text.h"

namespace tabry {

using Heading = std::array<std::string_view, 3>;

// The three heading lines from row, col down, in the heading colours.
void WriteHeading(Ui& ui, int row, int col, const Heading& heading);
// The key hints centred on row 25.
inline constexpr PlacedText EscHint{25, 31, "Press Esc to Quit"};
inline constexpr PlacedText F10Hint{25, 31, "Press F10 to Quit"};
// A key hint, yellow on blue.
void WriteHint(Screen& screen, const PlacedText& hint);
// Selects the menus' normal colours, grey on white, and makes them the current field colours.
void SelectMenuColours(Ui& ui);
// The menu colours as field colours, without selecting them.
void SetMenuFieldColours(Ui& ui);
// A menu at row, col with items `width` cells wide, in the menu colours.
EntryField MenuField(int row, int col, int width);
// A table's items as the menu lists them, item 1 first.
template <typename Table>
std::vector<std::string_view> MenuItems(const Table& table) {
    return std::vector<std::string_view>(table.begin(), table.end());
}

}  // namespace tabry
