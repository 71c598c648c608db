#pragma once
// The item texts of the three selection menus (index 0 unused); every space counts.

#include <array>
#include <string_view>

namespace tabry {

inline constexpr std::array<std::string_view, 5> SizeNameTexts = {
    "", " 3.5 x 1.0  Label", " 3.5 x 1.5  Label", " 4.0 x 1.5  Label", " 5.0 x 1.5  Label",
};

inline constexpr std::array<std::string_view, 5> DriveItemTexts = {
    "",
    " Disk in Drive  A:  ",
    " Disk in Drive  B:  ",
    " Program Information",
    " Special Setups     ",
};

inline constexpr std::array<std::string_view, 8> TypeItemTexts = {
    "",
    " Logo + Notes + Files ",
    "    Logo  + Notes     ",
    "    Logo  + Files     ",
    "    Notes + Files     ",
    "      Only  Files     ",
    "      Only  Notes     ",
    "      View  Files     ",
};

}  // namespace tabry
