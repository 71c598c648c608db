/*
 * Follows an EGA colour code to RGB and on to the nearest index of a 256, 16 or 8 colour terminal.
 * The computed values are checked against worked examples first, then the lookup tables against
 * the computation. The last test covers how the colour depth is chosen.
 */
#include "platform/ega_colours.h"

#include <gtest/gtest.h>

#include "platform/screen_model.h"

namespace tabry::colour {
namespace {

TEST(EgaColours, CodesBecomeRgbBySecondaryAndPrimaryBits) {
    struct Case {
        std::uint8_t code;
        Rgb rgb;
    };
    // The low three bits add 0xAA to blue, green and red, the high three add 0x55. Code 20 is 16 +
    // 4, green 0x55 and red 0xAA, which makes brown.
    const Case cases[] = {
        {0, {0x00, 0x00, 0x00}},  {1, {0x00, 0x00, 0xAA}},  {7, {0xAA, 0xAA, 0xAA}},
        {20, {0xAA, 0x55, 0x00}}, {33, {0x55, 0x00, 0xAA}}, {38, {0xFF, 0xAA, 0x00}},
        {56, {0x55, 0x55, 0x55}}, {57, {0x55, 0x55, 0xFF}}, {63, {0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) EXPECT_EQ(EgaToRgb(c.code), c.rgb) << "code " << int(c.code);
}

TEST(EgaColours, NearestOf256LeavesOutTheThemedSixteen) {
    struct Case {
        std::uint8_t code;
        int index;
    };
    // Cube indexes are 16 + 36r + 6g + b with levels 0 to 5: brown has levels 3, 1, 0, so 16 + 108
    // + 6 = 130.
    const Case cases[] = {
        {0, 16},    // black: cube origin
        {63, 231},  // bright white: cube corner
        {3, 37},    // cyan (0, AA, AA) -> (0, 175, 175)
        {20, 130},  // brown (AA, 55, 0) -> (175, 95, 0)
        {38, 214},  // the EGA remap of cyan: (FF, AA, 0) -> (255, 175, 0)
        {56, 240},  // dark grey (55, 55, 55) -> grey ramp 88
        {7, 248},   // white (AA, AA, AA) -> grey ramp 168
    };
    for (const Case& c : cases)
        EXPECT_EQ(Nearest256(EgaToRgb(c.code)), c.index) << "code " << int(c.code);
}

TEST(EgaColours, DefaultPaletteLandsExactlyOnTheAnsiSixteen) {
    // Logical colours count blue, green, red; ANSI colours count red, green, blue.
    constexpr int Ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    // Blue is logical colour 1 but ANSI 4, as the two orders swap the outer bits.
    for (int logical = 0; logical < 16; ++logical) {
        const Rgb rgb = EgaToRgb(DefaultPalette[static_cast<std::size_t>(logical)]);
        EXPECT_EQ(Nearest16(rgb), Ansi[logical]) << "colour " << logical;
        // An eight-colour terminal has no bright half, so only the first eight can match exactly.
        if (logical < 8) {
            EXPECT_EQ(Nearest8(rgb), Ansi[logical]) << "colour " << logical;
        }
    }
}

TEST(EgaColours, TablesHoldTheNearestColourOfEveryCode) {
    for (int code = 0; code < EgaCodes; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(Ega256(c), Nearest256(EgaToRgb(c))) << "code " << code;
        EXPECT_EQ(Ega16(c), Nearest16(EgaToRgb(c))) << "code " << code;
        EXPECT_EQ(Ega8(c), Nearest8(EgaToRgb(c))) << "code " << code;
    }
    EXPECT_EQ(Ega256(64 + 3), Ega256(3));  // six bits
}

TEST(EgaColours, DepthFollowsTheTerminalAndNoColor) {
    EXPECT_EQ(ChooseDepth(-1, false), ColourDepth::Mono);
    EXPECT_EQ(ChooseDepth(2, false), ColourDepth::Mono);
    EXPECT_EQ(ChooseDepth(8, false), ColourDepth::Eight);
    EXPECT_EQ(ChooseDepth(16, false), ColourDepth::Sixteen);
    // A count between two depths takes the lower one, so 88 colours are used as sixteen.
    EXPECT_EQ(ChooseDepth(88, false), ColourDepth::Sixteen);
    EXPECT_EQ(ChooseDepth(256, false), ColourDepth::Full256);
    // The flag outranks whatever number of colours the terminal offers.
    EXPECT_EQ(ChooseDepth(256, true), ColourDepth::Mono);
}

}  // namespace
}  // namespace tabry::colour
