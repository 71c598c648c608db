#pragma once
// The label size, drive and label type menus with their screen effects. Each takes the menu's
// preset (None or empty: none), uses it instead of asking and clears it, and gives the choice.

#include <string>

#include "foundation/menu_choices.h"

namespace tabry {

class Ui;
struct BuiltInTables;

// The label size; None after Esc, once "Escape was pressed" has been shown a moment (the
// caller goes to the exit sequence).
[[nodiscard]] LabelSize SizeMenu(Ui& ui, const BuiltInTables& tables, LabelSize& preset);
// The drive or side branch (None after Esc, which keeps the preset for the next time).
[[nodiscard]] DriveChoice DriveMenu(Ui& ui, const BuiltInTables& tables, std::string& preset);
// The label type (None after Esc).
[[nodiscard]] LabelType TypeMenu(Ui& ui, const BuiltInTables& tables, LabelType& preset);

}  // namespace tabry
