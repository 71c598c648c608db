#pragma once
// The line editor: one line of text edited in place in a field of `width` cells that starts at
// the cursor position, in CurrentFg on CurrentBg. Overwrite and insert modes, moves by
// character and by word, Del, Backspace, Ctrl-End, Alt-C (clear) and Alt-R (restore the text
// passed in).
//
// The text is written back on every exit, Escape included, with its leading and trailing
// spaces. A text longer than the field is the one exception: the editor then returns Forward
// at once, shows nothing and leaves the text, the colours and the cursor as they were.

#include <string>

#include "foundation/program_state.h"

namespace tabry {

struct Context;

[[nodiscard]] EntryResult EditLine(Context& ctx, std::string& text, int width);

}  // namespace tabry
