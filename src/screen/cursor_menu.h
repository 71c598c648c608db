#pragma once
// A list of fixed-width items in a double-line frame, answered with the cursor keys, Enter and
// Esc. The bar always starts on the first item.

#include <string_view>
#include <vector>

namespace tabry {

class Ui;
struct EntryField;

// The frame's upper-left corner is at the box's place, its items `box.width` cells wide, in
// the box's colours (white on black when both are 0), which become the kept colours. Items are
// the menu texts in order (trailing empty items are not counted). Returns the chosen item
// 1..n, or 0 after Esc. The normal colours are in effect on return.
int CursorMenu(Ui& ui, EntryField box, const std::vector<std::string_view>& items);

}  // namespace tabry
