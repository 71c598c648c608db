#pragma once
// The title and library-code dialog: shows the label size and type and the disk's name, edits
// LabelTitle (18 cells) with a confirmation, then asks for a library reference and edits and
// confirms LibraryCode (6 cells). Each step can go back to the one before it. Forward when
// done (title padded to 18, code to 6, or six spaces when no reference is wanted); Escape after
// Esc anywhere, with F1 disarmed. Never Back.

#include "foundation/program_state.h"

namespace tabry {

struct Context;

[[nodiscard]] EntryResult TitleDialog(Context& ctx);

}  // namespace tabry
