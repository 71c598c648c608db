#pragma once
// The colour picker's entries, the colour byte each stands for and the echo shown after a
// choice, entry 1 first.

#include <array>
#include <cstdint>
#include <string_view>

namespace tabry {

struct ColourName {
    std::string_view item;
    std::uint8_t colourByte;
    std::string_view echo;
};

inline constexpr int ColourNameCount = 7;
inline constexpr std::array<ColourName, ColourNameCount> ColourNameTable = {{
    {"  Black ", 0, " Black  "},
    {"  Red   ", 1, " Red    "},
    {"  Blue  ", 2, " Blue   "},
    {"  Violet", 3, " Violet "},
    {"  Yellow", 4, " Yellow "},
    {"  Orange", 5, " Orange "},
    {"  Green ", 6, " Green  "},
}};

}  // namespace tabry
