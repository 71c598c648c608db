#pragma once
// Esc between two labels: the check the print run makes after each label.

#include "foundation/program_state.h"

namespace tabry {

class Ui;

// Takes one waiting key, if any; anything but Esc is dropped. On Esc the run is abandoned with
// the message " Printing Operation Terminated " and the caller goes to the drive step.
[[nodiscard]] EntryResult CheckForEscape(Ui& ui);

}  // namespace tabry
