#include "preview/escp_commands.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tabry::preview {

namespace {

// Command letters followed by a fixed number of parameter bytes; letters not listed here and
// not handled below take none.
struct EscParameterCount {
    std::uint8_t code;
    std::uint8_t count;
};

constexpr std::array<EscParameterCount, 41> FixedEscParameters = {{
    {'3', 1},  {'A', 1}, {'+', 1}, {'J', 1}, {'j', 1}, {'S', 1},  {'r', 1}, {'-', 1}, {'W', 1},
    {'w', 1},  {'x', 1}, {'k', 1}, {'!', 1}, {'l', 1}, {'Q', 1},  {'N', 1}, {'R', 1}, {'t', 1},
    {'I', 1},  {'U', 1}, {'s', 1}, {'i', 1}, {'m', 1}, {'/', 1},  {' ', 1}, {'p', 1}, {'a', 1},
    {'q', 1},  {'h', 1}, {'%', 1}, {'u', 1}, {'V', 1}, {0x19, 1}, {'e', 2}, {'f', 2}, {'$', 2},
    {'\\', 2}, {'c', 2}, {'?', 2}, {'X', 3}, {':', 3},
}};

// Commands with no parameter, and those whose length is worked out below: with the table
// above, every ESC command the FX and LQ printers know.
constexpr std::string_view PlainEscCommands =
    "\x0e\x0f#012456789<=>@EFGHMOPTg"
    "CKLYZ*^(.&DBb";

// Limits of the zero-ended lists (horizontal, vertical and channel tab stops).
constexpr std::size_t MaxHorizontalTabs = 32;
constexpr std::size_t MaxVerticalTabs = 16;

// FX user-defined characters: an attribute byte and 11 columns each.
constexpr std::size_t FxDefinedCharBytes = 12;
constexpr std::size_t LqDefinedCharHeader = 3;
constexpr std::size_t LqBytesPerColumn = 3;

std::size_t Byte(std::span<const std::uint8_t> rest, std::size_t at) {
    return at < rest.size() ? rest[at] : 0;
}

std::size_t Word(std::span<const std::uint8_t> rest, std::size_t at) {
    return Byte(rest, at) + 256 * Byte(rest, at + 1);
}

// A list ended by a zero byte after at most `max` entries, from `at` on.
std::size_t ZeroEnded(std::span<const std::uint8_t> rest, std::size_t at, std::size_t max) {
    std::size_t n = 0;
    while (n < max && at + n < rest.size() && rest[at + n] != 0) ++n;
    if (at + n >= rest.size()) return at + n + 1;  // cut off
    return at + n + (rest[at + n] == 0 ? 1 : 0);
}

// Bytes per column of ESC * graphics by density mode: 8, 24 or 48 dots high.
std::size_t GraphicsColumnBytes(std::size_t mode) {
    if (mode >= 64) return 6;
    if (mode >= 32) return 3;
    return 1;
}

// ESC . raster graphics: c v h m nL nH, then m rows of the width in dots, plain or run-length.
std::size_t RasterLength(std::span<const std::uint8_t> rest) {
    constexpr std::size_t Header = 7;
    const std::size_t rowBytes = (Word(rest, 5) + 7) / 8;
    const std::size_t total = Byte(rest, 4) * rowBytes;
    const std::size_t compression = Byte(rest, 1);
    if (compression == 0) return Header + total;
    if (compression != 1) return Header;
    std::size_t at = Header, produced = 0;
    while (produced < total && at < rest.size()) {
        const std::size_t counter = rest[at];
        if (counter < 128) {
            produced += counter + 1;
            at += 1 + counter + 1;
        } else {
            produced += 257 - counter;
            at += 2;
        }
    }
    return produced < total ? rest.size() + 1 : at;
}

std::size_t DefinedCharsLength(std::span<const std::uint8_t> rest, PinHead pins) {
    constexpr std::size_t Header = 4;  // & 0 n m
    const std::size_t first = Byte(rest, 2), last = Byte(rest, 3);
    const std::size_t count = last >= first ? last - first + 1 : 0;
    if (pins == PinHead::Nine) return Header + count * FxDefinedCharBytes;
    std::size_t at = Header;
    std::size_t i = 0;
    for (; i < count && at < rest.size(); ++i) {
        at += LqDefinedCharHeader + LqBytesPerColumn * Byte(rest, at + 1);
    }
    return i < count ? rest.size() + 1 : at;  // characters still to come: cut off
}

}  // namespace

bool IsKnownEscCommand(std::uint8_t code) {
    return PlainEscCommands.find(static_cast<char>(code)) != std::string_view::npos ||
           std::any_of(FixedEscParameters.begin(), FixedEscParameters.end(),
                       [code](const EscParameterCount& e) { return e.code == code; });
}

std::size_t EscSequenceLength(std::span<const std::uint8_t> rest, PinHead pins) {
    const std::uint8_t code = rest[0];
    switch (code) {
        case 'C':
            return Byte(rest, 1) == 0 ? 3 : 2;  // lines, or 0 and inches
        case 'K':
        case 'L':
        case 'Y':
        case 'Z':
            return 3 + Word(rest, 1);  // 8-dot graphics: nL nH, then the columns
        case '*':
            return 4 + Word(rest, 2) * GraphicsColumnBytes(Byte(rest, 1));
        case '^':
            return 4 + 2 * Word(rest, 2);  // 9-dot graphics, two bytes a column
        case '(':
            return 4 + Word(rest, 2);  // extended command: c nL nH data
        case '.':
            return RasterLength(rest);
        case '&':
            return DefinedCharsLength(rest, pins);
        case 'D':
            return ZeroEnded(rest, 1, MaxHorizontalTabs);
        case 'B':
            return ZeroEnded(rest, 1, MaxVerticalTabs);
        case 'b':
            return ZeroEnded(rest, 2, MaxVerticalTabs);  // channel, then the stops
        default:
            break;
    }
    const auto it = std::find_if(FixedEscParameters.begin(), FixedEscParameters.end(),
                                 [code](const EscParameterCount& e) { return e.code == code; });
    return 1 + (it != FixedEscParameters.end() ? it->count : 0);
}

}  // namespace tabry::preview
