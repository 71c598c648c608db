/*
 * Constant texts sized by the counts in menu_choices.h: a surplus text does not compile, but a
 * missing one leaves an empty last entry.
 */
#pragma once
// The item texts of the three selection menus, item 1 first; every space counts.

#include <array>
#include <string_view>

#include "foundation/menu_choices.h"

namespace tabry {

inline constexpr std::array<std::string_view, LabelSizeCount> SizeNameTexts = {
    " 3.5 x 1.0  Label",
    " 3.5 x 1.5  Label",
    " 4.0 x 1.5  Label",
    " 5.0 x 1.5  Label",
};

inline constexpr std::array<std::string_view, DriveItemCount> DriveItemTexts = {
    " Disk in Drive  A:  ",
    " Disk in Drive  B:  ",
    " Program Information",
    " Special Setups     ",
};

// Order follows LabelType, as the tables are read by its number: OnlyFiles is 5, so index 4.
inline constexpr std::array<std::string_view, LabelTypeCount> TypeItemTexts = {
    " Logo + Notes + Files ", "    Logo  + Notes     ", "    Logo  + Files     ",
    "    Notes + Files     ", "      Only  Files     ", "      Only  Notes     ",
    "      View  Files     ",
};

}  // namespace tabry
