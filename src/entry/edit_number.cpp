#include "entry/edit_number.h"

#include "app/context.h"
#include "entry/keyboard.h"

namespace tabry {

// Thin for now.
EntryResult EditNumber(Context& ctx, double& value, int) { ReadKey(ctx); value = 1; return EntryResult::Forward; }

}  // namespace tabry
