#pragma once
// What the three selection menus share: their colours, headings and the hint on row 25.

#include <array>
#include <string_view>
#include <vector>

namespace tabry {

struct Context;
class Screen;

using Heading = std::array<std::string_view, 3>;

// The three heading lines from row, col down, in the heading colours.
void WriteHeading(Context& ctx, int row, int col, const Heading& heading);
// The key hint centred on row 25, yellow on blue.
void WriteHint(Screen& screen, std::string_view hint);
// Selects the menus' normal colours, grey on white, and makes them the current field colours.
void SelectMenuColours(Context& ctx);
// The menu colours as field colours, without selecting them.
void SetMenuFieldColours(Context& ctx);
// A table's items as the menu lists them, item 1 first.
template <typename Table>
std::vector<std::string_view> MenuItems(const Table& table) {
    return std::vector<std::string_view>(table.begin(), table.end());
}

}  // namespace tabry
