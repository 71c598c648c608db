#pragma once
// The numeric field: a whole number in a small right-aligned field at the cursor position.

#include "app/state.h"

namespace tabry {

struct Context;

EntryResult EditNumber(Context& ctx, double& value, int width);

}  // namespace tabry
