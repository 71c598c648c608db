#pragma once
// The line editor: one line of text edited in place in the field (its place, width and
// colours). Overwrite and insert modes, moves by
// character and by word, Del, Backspace, Ctrl-End, Alt-C (clear) and Alt-R (restore the text
// passed in).
//
// The text is written back on every exit, Escape included, with its leading and trailing
// spaces. A text longer than the field is the one exception: the editor then returns Forward
// at once, shows nothing and leaves the text, the colours and the cursor as they were.

#include <string>

#include "foundation/program_state.h"
#include "foundation/ui.h"

namespace tabry {

[[nodiscard]] EntryResult EditLine(Ui& ui, const EntryField& field, std::string& text);

}  // namespace tabry
