#pragma once
// The printer families, one row each: FX (9-pin, 1/216-inch line spacing units) and LQ
// (24-pin, 1/180 inch, colour ribbons). A row holds what the labels and the preview need of a
// family: the command-line letter that selects it, how it takes the spacing, colour and
// character-definition codes, and how much of a label fits in its units. A new family is a
// row here (and its rows in the tests).

#include <array>
#include <cstddef>
#include <string_view>

namespace tabry {

enum class PrinterModel { Fx = 1, Lq = 2 };

// How the family defines a character with ESC &: in 12 fixed bytes (9 pins) or column by column
// in 3 bytes a column (24 pins).
enum class PinHead { Nine, TwentyFour };

// A family's capacity of one label, by label size 1..4 (rows, from index 0) and printed label
// type 1..6 (columns), as the capacity tables count.
inline constexpr int CapacitySizes = 4;
inline constexpr int CapacityTypes = 6;
using FamilyCapacity = std::array<std::array<int, CapacityTypes>, CapacitySizes>;

struct PrinterFamily {
    PrinterModel model;
    std::string_view name;
    // The letter of the command-line option string that selects the family; 0 for the
    // default family, which no letter selects.
    char optionLetter;
    PinHead pins;
    int spacingUnitsPerInch;      // ESC 3 n, ESC J n and ESC j n count these
    int spacingAUnitsPerInch;     // ESC A n
    int spacingPlusUnitsPerInch;  // ESC + n; 0 where the family lacks it
    // Colour ribbons (ESC r): the colour setup asks for the print colours, and the print
    // modes send them.
    bool colour;
    FamilyCapacity logoSpans;  // LogoSpan: 0 no logo; s > 0 prints s + 1 logo lines
    FamilyCapacity noteLines;  // NoteLineCount
    FamilyCapacity fileRows;   // FileRowCount
    std::array<int, CapacitySizes> continuationRows;  // by label size
};

// The families in the order of the capacity tables' rows; the first is the default.
inline constexpr std::array<PrinterFamily, 2> PrinterFamilies = {{
    {PrinterModel::Fx,
     "FX",
     0,
     PinHead::Nine,
     216,
     72,
     0,
     false,
     {{{6, 6, 6, 0, 0, 0}, {7, 7, 7, 0, 0, 0}, {7, 7, 7, 0, 0, 0}, {7, 7, 7, 0, 0, 0}}},
     {{{2, 2, 0, 3, 0, 6}, {3, 6, 0, 4, 0, 7}, {3, 6, 0, 4, 0, 7}, {3, 6, 0, 4, 0, 7}}},
     {{{0, 0, 2, 3, 7, 0}, {3, 0, 7, 8, 13, 0}, {3, 0, 7, 8, 13, 0}, {3, 0, 7, 8, 13, 0}}},
     {10, 16, 16, 16}},
    {PrinterModel::Lq,
     "LQ",
     'Q',
     PinHead::TwentyFour,
     180,
     60,
     360,
     true,
     {{{5, 5, 5, 0, 0, 0}, {5, 5, 5, 0, 0, 0}, {5, 5, 5, 0, 0, 0}, {5, 5, 5, 0, 0, 0}}},
     {{{1, 1, 0, 2, 0, 5}, {2, 5, 0, 3, 0, 7}, {2, 5, 0, 3, 0, 7}, {2, 5, 0, 3, 0, 7}}},
     {{{0, 0, 1, 2, 5, 0}, {3, 0, 5, 6, 10, 0}, {3, 0, 5, 6, 10, 0}, {3, 0, 5, 6, 10, 0}}},
     {8, 13, 13, 13}},
}};

// The row of a family in the table; every model has one.
constexpr std::size_t FamilyIndex(PrinterModel model) {
    std::size_t i = 0;
    while (i + 1 < PrinterFamilies.size() && PrinterFamilies[i].model != model) ++i;
    return i;
}
constexpr const PrinterFamily& FamilyOf(PrinterModel model) {
    return PrinterFamilies[FamilyIndex(model)];
}
constexpr const PrinterFamily& DefaultFamily() {
    return PrinterFamilies.front();
}
// The family that an option letter (upper case) selects, or nothing.
constexpr const PrinterFamily* FamilyOfLetter(char letter) {
    for (const PrinterFamily& f : PrinterFamilies) {
        if (letter != 0 && f.optionLetter == letter) return &f;
    }
    return nullptr;
}

}  // namespace tabry
