#pragma once
// The notes dialog: the label's note lines 1..lineCount, each edited in its own row of a box
// as wide as the label's print line (fields of labelWidth - 4 cells). Up goes to the line
// before (the first line is edited again), Down, Enter, Tab or leaving a line's end goes to
// the next. Forward after the last line, or at once for label types without notes; Escape
// after Esc, with the lines edited so far kept.

#include <string_view>

#include "foundation/disk_catalogue.h"
#include "foundation/program_state.h"

namespace tabry {

class Ui;

using NoteLines = NumberedLines<NoteLineTotal>;

// What the dialog shows in its header and how its box is laid out.
struct NotesFacts {
    char drive = 0;  // 0: no letter shown
    std::string_view title;
    std::string_view libraryCode;
    LabelSize labelSize = LabelSize::None;
    int labelWidth = 0;
    int lineCount = 0;  // NoteLineCount: the lines the label type holds
};

// The lines are edited in place. The help page is that of the notes.
[[nodiscard]] EntryResult NotesDialog(Ui& ui, const NotesFacts& facts, NoteLines& lines);

}  // namespace tabry
