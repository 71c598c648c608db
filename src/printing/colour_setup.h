#pragma once
// Special Setups: the rule characters and, for LQ printers, the three print colours.

namespace tabry {

struct Context;

// Always ends with the caller going back to the drive step.
void RunSpecialSetups(Context& ctx);

}  // namespace tabry
