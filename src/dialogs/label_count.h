#pragma once
// The label-count dialog and the printer-readiness prompt.

#include "foundation/program_state.h"

namespace tabry {

struct Context;

[[nodiscard]] EntryResult AskLabelCount(Context& ctx);
// What the master question does with its answer: keeps the first 18 characters of the title
// as SavedTitle and makes LabelTitle the title line (title, the size's pad, room for a date
// left off, library code, and " M " for the master label or " * ").
void ComposeTitleLine(ProgramState& s, bool master);
[[nodiscard]] EntryResult AskPrinterReady(Context& ctx);

}  // namespace tabry
