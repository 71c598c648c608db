#pragma once
// The numeric field: a whole number in a right-aligned field of `width` cells that starts at
// the cursor position, in CurrentFg on CurrentBg. A field that starts blank (a value below 1 in
// size; zero shows as blank) fills from the right like a calculator and ends by itself when
// full; a field that starts with a number is overwritten in place.
//
// The number the field shows is written back on every exit, Back and Escape included. A value
// whose sign and digits need more than `width` cells (or that is not a finite number) cannot
// be shown: the field then returns Forward at once without showing anything and leaves the
// value as it was.

#include "foundation/program_state.h"

namespace tabry {

struct Context;

[[nodiscard]] EntryResult EditNumber(Context& ctx, double& value, int width);

}  // namespace tabry
