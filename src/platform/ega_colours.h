#pragma once
// EGA colour codes as the terminal can show them. A code is six bits: secondary red, green,
// blue, then primary red, green, blue; each channel is 0x55 for the secondary bit plus 0xAA for
// the primary one. The terminal shows the nearest of the colours it has.

#include <cstdint>

namespace tabry::colour {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// How many colours the terminal shows.
enum class ColourDepth { Mono, Eight, Sixteen, Full256 };

// The depth to render with: none when the terminal has no colours or the user asked for none
// (NO_COLOR set and not empty).
ColourDepth ChooseDepth(int terminalColours, bool noColourWanted);

Rgb EgaToRgb(std::uint8_t code);

// How many EGA codes there are (six bits).
inline constexpr int EgaCodes = 64;

// The terminal colour of an EGA code, looked up in tables worked out when the program is
// built: the nearest of the 256 (as Nearest256), of the 16 and of the 8 ANSI colours. The 16
// colours of the default palette are exact matches among the ANSI sixteen. `code` is taken
// modulo 64.
int Ega256(std::uint8_t code);
int Ega16(std::uint8_t code);
int Ega8(std::uint8_t code);

// The nearest colour of the terminal's 256 (the 6x6x6 cube and the grey ramp; the first 16
// are left out because every terminal theme redefines them).
int Nearest256(Rgb rgb);
// The nearest of the 16 (or 8) ANSI colours, taken with their usual VGA values.
int Nearest16(Rgb rgb);
int Nearest8(Rgb rgb);

// Perceived brightness, 0..255.
int Luminance(Rgb rgb);

}  // namespace tabry::colour
