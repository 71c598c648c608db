#pragma once
// The print run: LabelsRequested labels with their continuation labels.

#include "foundation/program_state.h"

namespace tabry {

struct Context;

// Asked after each label has been printed and again after its form feed: Escape ends the run.
using BetweenLabels = EntryResult (*)(Context&);

// Forward when every label was printed; Escape when `check` ended the run between labels.
[[nodiscard]] EntryResult PrintRun(Context& ctx, BetweenLabels check);

}  // namespace tabry
