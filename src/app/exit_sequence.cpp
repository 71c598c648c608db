#include "app/exit_sequence.h"

#include "app/context.h"

namespace tabry {

// Thin for now.
void ExitSequence(Context& ctx) {
    ctx.screen.Color(7, 0);
    ctx.screen.Clear();
    ctx.screen.ResetPalette();
}

}  // namespace tabry
