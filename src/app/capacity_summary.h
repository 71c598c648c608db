#pragma once
// The capacity summary shown by the label-count dialog: what the chosen label type holds.

#include <string>

#include "foundation/menu_choices.h"

namespace tabry {

// B is NoteLineCount, M is MaxFiles.
std::string BuildCapacitySummary(LabelType labelType, LabelSize labelSize, int noteLines,
                                 int maxFiles);

}  // namespace tabry
