/*
 * Maps six-bit EGA codes and RGB values to terminal colour numbers by least squared RGB distance.
 * CodeToRgb expands a code, NearestOf256 and NearestAnsi search the candidates, and TableOf joins
 * the two over all codes at compile time, so Ega256, Ega16 and Ega8 are plain array reads.
 * Nearest256, Nearest16 and Nearest8 run the same searches at each call, so both routes agree.
 * There is no mutable state, so calls can come in any order.
 */
#include "platform/ega_colours.h"

#include <array>

namespace tabry::colour {

namespace {

// The two levels add up to 0xFF, so a channel with both bits set still fits a byte.
constexpr int SecondaryLevel = 0x55;
constexpr int PrimaryLevel = 0xAA;

// The channel levels of the 6x6x6 cube of a 256-colour terminal, and where the cube and the
// grey ramp begin.
constexpr std::array<int, 6> CubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int CubeStart = 16;
constexpr int GreyStart = 232;
constexpr int GreyCount = 24;
constexpr int GreyFirstLevel = 8;
constexpr int GreyStep = 10;

// The ANSI colours in their own order (bit 0 red, bit 1 green, bit 2 blue, bit 3 bright).
constexpr std::array<Rgb, 16> AnsiColours = {{
    {0x00, 0x00, 0x00},
    {0xAA, 0x00, 0x00},
    {0x00, 0xAA, 0x00},
    {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA},
    {0xAA, 0x00, 0xAA},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0xFF, 0x55, 0x55},
    {0x55, 0xFF, 0x55},
    {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF},
    {0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// The square root is left out because only the order of distances matters. The largest result, 3 *
// 255 * 255 = 195075, fits an int.
constexpr int Distance(Rgb a, Rgb b) {
    const int dr = a.r - b.r;
    const int dg = a.g - b.g;
    const int db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// Code 20 (binary 010100) has bits 4 and 2 set: red gets 0xAA, green 0x55 and blue 0, which is
// ANSI colour 3.
constexpr int Channel(std::uint8_t code, int secondaryBit, int primaryBit) {
    return ((code >> secondaryBit) & 1) * SecondaryLevel +
           ((code >> primaryBit) & 1) * PrimaryLevel;
}

// Needs an index from 16 to 231, or the red lookup leaves CubeLevels. Index 110 gives i = 94, so
// steps 2, 3, 4 and the levels 135, 175, 215.
constexpr Rgb CubeColour(int index) {
    const int i = index - CubeStart;
    return Rgb{static_cast<std::uint8_t>(CubeLevels[static_cast<std::size_t>(i / 36)]),
               static_cast<std::uint8_t>(CubeLevels[static_cast<std::size_t>(i / 6 % 6)]),
               static_cast<std::uint8_t>(CubeLevels[static_cast<std::size_t>(i % 6)])};
}

constexpr Rgb GreyColour(int index) {
    const auto level = static_cast<std::uint8_t>(GreyFirstLevel + GreyStep * (index - GreyStart));
    return Rgb{level, level, level};
}

// The strict comparison keeps the lowest index on a tie. A count above 16 would read past
// AnsiColours.
constexpr int NearestAnsi(Rgb rgb, int count) {
    int best = 0;
    for (int i = 1; i < count; ++i) {
        if (Distance(rgb, AnsiColours[static_cast<std::size_t>(i)]) <
            Distance(rgb, AnsiColours[static_cast<std::size_t>(best)]))
            best = i;
    }
    return best;
}

constexpr Rgb CodeToRgb(std::uint8_t code) {
    return Rgb{static_cast<std::uint8_t>(Channel(code, 5, 2)),
               static_cast<std::uint8_t>(Channel(code, 4, 1)),
               static_cast<std::uint8_t>(Channel(code, 3, 0))};
}

// The cube is tried before the greys and only a smaller distance replaces the best, so ties go to
// the cube: {4, 4, 4} is 48 from both 16 and 232 and stays 16.
constexpr int NearestOf256(Rgb rgb) {
    int best = CubeStart;
    int bestDistance = Distance(rgb, CubeColour(CubeStart));
    const auto consider = [&](int index, Rgb candidate) {
        const int d = Distance(rgb, candidate);
        if (d < bestDistance) {
            best = index;
            bestDistance = d;
        }
    };
    for (int i = CubeStart + 1; i < GreyStart; ++i) consider(i, CubeColour(i));
    for (int i = GreyStart; i < GreyStart + GreyCount; ++i) consider(i, GreyColour(i));
    return best;
}

// One terminal colour for each EGA code, by the given nearest-colour rule.
using CodeTable = std::array<std::uint8_t, EgaCodes>;
template <typename Nearest>
constexpr CodeTable TableOf(Nearest nearest) {
    CodeTable table{};
    for (int code = 0; code < EgaCodes; ++code)
        table[static_cast<std::size_t>(code)] =
            static_cast<std::uint8_t>(nearest(CodeToRgb(static_cast<std::uint8_t>(code))));
    return table;
}

constexpr CodeTable Table256 = TableOf([](Rgb rgb) { return NearestOf256(rgb); });
constexpr CodeTable Table16 = TableOf([](Rgb rgb) { return NearestAnsi(rgb, 16); });
constexpr CodeTable Table8 = TableOf([](Rgb rgb) { return NearestAnsi(rgb, 8); });

// The default palette's colours (black, blue, green, cyan, red, magenta, brown, white and
// their bright forms) are the ANSI colours exactly.
static_assert(Table16[0] == 0 && Table16[1] == 4 && Table16[20] == 3 && Table16[7] == 7 &&
              Table16[56] == 8 && Table16[63] == 15);

}  // namespace

// The user's refusal is tested first, so it overrides any colour count. Counts between the steps
// round down: 88 colours give Sixteen.
ColourDepth ChooseDepth(int terminalColours, bool noColourWanted) {
    if (noColourWanted || terminalColours < 8) return ColourDepth::Mono;
    if (terminalColours >= 256) return ColourDepth::Full256;
    if (terminalColours >= 16) return ColourDepth::Sixteen;
    return ColourDepth::Eight;
}

Rgb EgaToRgb(std::uint8_t code) {
    return CodeToRgb(code);
}

int Ega256(std::uint8_t code) {
    return Table256[code % EgaCodes];
}
int Ega16(std::uint8_t code) {
    return Table16[code % EgaCodes];
}
int Ega8(std::uint8_t code) {
    return Table8[code % EgaCodes];
}

int Nearest256(Rgb rgb) {
    return NearestOf256(rgb);
}

int Nearest16(Rgb rgb) {
    return NearestAnsi(rgb, 16);
}
// Leaving out the bright half can change the hue: {0x55, 0x55, 0x55} is 8 among sixteen, but 3
// here.
int Nearest8(Rgb rgb) {
    return NearestAnsi(rgb, 8);
}

// The weights add up to 1000, so white gives exactly 255. The division truncates: {0xAA, 0x55, 0}
// gives 100725 / 1000 = 100.
int Luminance(Rgb rgb) {
    return (299 * rgb.r + 587 * rgb.g + 114 * rgb.b) / 1000;
}

}  // namespace tabry::colour
