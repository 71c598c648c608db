#pragma once
// The Epson ESC/P control strings that the labels use, as the PrinterCodes table numbers them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tabry {

// The entries of the PrinterCodes table, numbered from 1 as the table is.
enum class PrinterCode : std::uint8_t {
    Reset = 1,                // ESC @: initialise; the paper position becomes top of form
    PaperOutOff = 2,          // ESC 8
    Spacing8th = 3,           // ESC 0: 1/8-inch line spacing
    Spacing6th = 4,           // ESC 2 (not sent)
    SetPageLength = 5,        // ESC C, followed by the page length byte
    Spacing2 = 6,             // ESC 3 2
    CondensedOn = 7,          // SI
    CondensedOff = 8,         // DC2 (not sent)
    SuperscriptOn = 9,        // ESC S 0 (not sent)
    SubscriptOn = 10,         // ESC S 1
    ScriptOff = 11,           // ESC T
    DoubleStrikeOn = 12,      // ESC G
    DoubleStrikeOff = 13,     // ESC H (not sent)
    DoubleWidthOn = 14,       // SO
    DoubleWidthOff = 15,      // DC4
    SelectColourUnused = 16,  // ESC r (not sent: SelectColour is used)
    FormFeed = 17,            // FF
    Spacing12 = 18,           // ESC 3 12
    Spacing18 = 19,           // ESC 3 18
    Spacing8 = 20,            // ESC 3 8
    SkipPerforationOff = 21,  // ESC O
    ReverseFeed12 = 22,       // ESC j 12 (not sent)
    SelectColour = 23,        // ESC r, followed by the colour byte 0..6
};

inline constexpr int PrinterCodeCount = 23;

// The bytes of every code, in table order: entry n is at index n - 1.
inline constexpr std::array<std::string_view, PrinterCodeCount> PrinterCodeBytes = {
    "\x1B@",
    "\x1B"
    "8",
    "\x1B"
    "0",
    "\x1B"
    "2",
    "\x1B"
    "C",
    "\x1B"
    "3\x02",
    "\x0F",
    "\x12",
    "\x1BS0",
    "\x1BS1",
    "\x1BT",
    "\x1BG",
    "\x1BH",
    "\x0E",
    "\x14",
    "\x1Br",
    "\x0C",
    "\x1B"
    "3\x0C",
    "\x1B"
    "3\x12",
    "\x1B"
    "3\x08",
    "\x1BO",
    "\x1Bj\x0C",
    "\x1Br",
};

constexpr std::string_view CodeBytes(PrinterCode code) {
    return PrinterCodeBytes[static_cast<std::size_t>(code) - 1];
}

}  // namespace tabry
