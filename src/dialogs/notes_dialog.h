#pragma once
// The notes dialog: the label's note lines 1..NoteLineCount, each edited in its own row of a
// box as wide as the label's print line (fields of LabelWidth - 4 cells). Up goes to the line
// before (the first line is edited again), Down, Enter, Tab or leaving a line's end goes to
// the next. Forward after the last line, or at once for label types without notes; Escape
// after Esc, with the lines edited so far kept.

#include "foundation/program_state.h"

namespace tabry {

struct Context;

[[nodiscard]] EntryResult NotesDialog(Context& ctx);

}  // namespace tabry
