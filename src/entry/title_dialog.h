#pragma once
// The title and library-code dialog: Forward when done, Escape after Esc; never Back.

#include "app/state.h"

namespace tabry {

struct Context;

EntryResult TitleDialog(Context& ctx);

}  // namespace tabry
