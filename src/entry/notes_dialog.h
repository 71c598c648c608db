#pragma once
// The notes dialog: Forward after the last line (or at once for types without notes),
// Escape after Esc.

#include "app/state.h"

namespace tabry {

struct Context;

EntryResult NotesDialog(Context& ctx);

}  // namespace tabry
