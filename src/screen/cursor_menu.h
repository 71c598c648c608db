#pragma once
// A list of fixed-width items in a double-line frame, answered with the cursor keys, Enter and
// Esc. The caller puts the cursor on the frame's upper-left corner and sets CurrentFg and
// CurrentBg; the bar always starts on the first item.

#include <string_view>
#include <vector>

namespace tabry {

struct Context;

// Items are the menu texts in order (trailing empty items are not counted). Returns the
// chosen item 1..n, or 0 after Esc. The normal colours are in effect on return.
int CursorMenu(Context& ctx, const std::vector<std::string_view>& items, int menuWidth);

}  // namespace tabry
