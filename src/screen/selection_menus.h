#pragma once
// The label size, drive and label type menus with their screen effects.

namespace tabry {

struct Context;

// Sets LabelSize and LabelWidth; Esc leads to the exit sequence (does not return).
void SizeMenu(Context& ctx);
// Sets DriveChoice (0 after Esc).
void DriveMenu(Context& ctx);
// Sets LabelType (0 after Esc).
void TypeMenu(Context& ctx);

}  // namespace tabry
