#pragma once
// One-key yes/no answer in the answer cell at the cursor position, in CurrentFg on CurrentBg.
// The cell shows the caller's default; Y or N (either case) is taken at once and stored in
// upper case, Enter or Tab keeps the default. Forward, Back (Up, Left, Shift-Tab) or Escape;
// the answer changes only on Y or N.

#include <string>

#include "foundation/program_state.h"

namespace tabry {

struct Context;

[[nodiscard]] EntryResult AskYesNo(Context& ctx, std::string& answer);

}  // namespace tabry
