#pragma once
// The print run: LabelsRequested labels with their continuation labels.

#include "app/state.h"

namespace tabry {

struct Context;

// Forward when every label was printed; Escape when an Esc between labels ended the run (the
// message has been shown; the caller goes to the drive step).
EntryResult PrintRun(Context& ctx);

}  // namespace tabry
