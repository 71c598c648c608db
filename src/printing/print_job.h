#pragma once
// The print run: LabelsRequested labels with their continuation labels.

#include "foundation/program_state.h"

namespace tabry {

struct Context;

// Asked after each label has been printed and again after its form feed: Escape ends the run.
using BetweenLabels = EntryResult (*)(Context&);

// Forward when every label was printed; Escape when `check` ended the run between labels.
// However it ends, the printer port is told (PrinterPort::EndRun); when the port cannot send
// the run, the printer job under way counts as lost.
[[nodiscard]] EntryResult PrintRun(Context& ctx, BetweenLabels check);

}  // namespace tabry
