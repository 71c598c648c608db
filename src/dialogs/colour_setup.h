#pragma once
// Special Setups: the rule characters and, for LQ printers, the three print colours.

#include <string_view>

#include "foundation/program_state.h"

namespace tabry {

class Ui;
struct BuiltInTables;

// Asks whether the printer has the box-drawing characters and sets the rules; on an LQ
// printer then asks for the logo, title and rest colours until they are confirmed. Always
// ends with the caller going back to the drive step. Sets the rules and PrintColours of the
// settings; the printer model tells whether the colours are asked.
void RunSpecialSetups(Ui& ui, const BuiltInTables& tables, Settings& settings);

struct ColourChoice {
    int index = 0;          // 1..7 into ColourNames; 0 when the picker was left with Esc
    std::string_view echo;  // the chosen colour's echo text; empty for 0
};

// The colour picker for the question on row r + 1: an arrow at row r + 1, column 58 and the
// menu of colours with its corner at row r, column 60. The picker is wiped away again
// (columns 58 to 71 of rows 7 to 19) whether or not a colour was chosen.
ColourChoice PickColour(Ui& ui, const BuiltInTables& tables, int r);

}  // namespace tabry
