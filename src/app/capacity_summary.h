#pragma once
// The capacity summary shown by the label-count dialog: what the chosen label type holds.

#include <string>

namespace tabry {

// B is NoteLineCount, M is MaxFiles.
std::string BuildCapacitySummary(int labelType, int labelSize, int noteLines, int maxFiles);

}  // namespace tabry
