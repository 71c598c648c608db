#pragma once
// The numeric field: a whole number right-aligned in the field (its place, width and colours). A
// field that starts blank (a value below 1 in size; zero shows as blank) fills from the right like
// a calculator and ends by itself when full; a field that starts with a number is overwritten in
// place.
//
// The number the field shows is written back on every exit, Back and Escape included. A value
// whose sign and digits need more than `width` cells (or that is not a finite number) cannot
// be shown: the field then returns Forward at once without showing anything and leaves the
// value as it was.

#include "foundation/program_state.h"
#include "foundation/ui.h"

namespace tabry {

[[nodiscard]] EntryResult EditNumber(Ui& ui, const EntryField& field, double& value);

}  // namespace tabry
