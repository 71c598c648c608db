#pragma once
// The line editor: one line of text edited in place in a field of fixed width, at the cursor
// position, in CurrentFg on CurrentBg.

#include <string>

#include "app/state.h"

namespace tabry {

struct Context;

EntryResult EditLine(Context& ctx, std::string& text, int width);

}  // namespace tabry
