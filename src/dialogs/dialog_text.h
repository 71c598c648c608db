#pragma once
// Small drawing helpers shared by the title and notes dialogs.

#include <string>
#include <string_view>

#include "platform/screen_model.h"

namespace tabry {

struct Context;

// Records an entry field's position for the function-key actions and puts the cursor there.
void EnterFieldAt(Context& ctx, int row, int col);

// The text padded with spaces on the right to `width`; a longer text is returned unchanged.
std::string PaddedTo(std::string_view text, std::size_t width);

}  // namespace tabry
