#include "app/closing.h"

#include "app/context.h"
#include "entry/keyboard.h"

namespace tabry {

// Thin for now.
ClosingOutcome ClosingQuestions(Context& ctx) {
    ReadKey(ctx);
    return ClosingOutcome::Exit;
}

}  // namespace tabry
