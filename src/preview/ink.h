#pragma once
// Ribbon inks and the paper of the label stock.

#include <array>

#include "preview/raster.h"

namespace tabry::preview {

// The ribbon colours by colour byte: 0 black, 1 red, 2 blue, 3 violet, 4 yellow, 5 orange,
// 6 green.
inline constexpr std::array<Rgb, 7> RibbonInks = {{
    {20, 20, 26},
    {205, 32, 44},
    {32, 64, 196},
    {124, 44, 168},
    {236, 200, 24},
    {240, 128, 24},
    {30, 140, 62},
}};

// How much light one strike of the ribbon takes away where a dot lands fully (0..1).
inline constexpr double RibbonDensity = 0.8;

// The backing paper between the labels, the label's face and its pale outline.
inline constexpr Rgb BackingPaper = {224, 220, 206};
inline constexpr Rgb LabelFace = {255, 255, 250};
inline constexpr Rgb LabelOutline = {186, 186, 194};

}  // namespace tabry::preview
