#pragma once
// One-key yes/no answer in the field's answer cell and colours (its width is that of the answer
// shown, normally one).
// The cell shows the caller's default; Y or N (either case) is taken at once and stored in
// upper case, Enter or Tab keeps the default. Forward, Back (Up, Left, Shift-Tab) or Escape;
// the answer changes only on Y or N.

#include <string>

#include "foundation/program_state.h"
#include "foundation/ui.h"

namespace tabry {

[[nodiscard]] EntryResult AskYesNo(Ui& ui, EntryField field, std::string& answer);

}  // namespace tabry
