#pragma once
// The colour picker's entries, the colour byte each stands for and the echo shown after a
// choice (index 0 unused).

#include <array>
#include <cstdint>
#include <string_view>

namespace tabry {

struct ColourName {
    std::string_view item;
    std::uint8_t colourByte;
    std::string_view echo;
};

inline constexpr std::array<ColourName, 8> ColourNameTable = {{
    {"", 0, ""},
    {"  Black ", 0, " Black  "},
    {"  Red   ", 1, " Red    "},
    {"  Blue  ", 2, " Blue   "},
    {"  Violet", 3, " Violet "},
    {"  Yellow", 4, " Yellow "},
    {"  Orange", 5, " Orange "},
    {"  Green ", 6, " Green  "},
}};

}  // namespace tabry
