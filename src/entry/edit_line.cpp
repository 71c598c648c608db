#include "entry/edit_line.h"

#include "app/context.h"
#include "entry/keyboard.h"

namespace tabry {

// Thin for now.
EntryResult EditLine(Context& ctx, std::string&, int) { ReadKey(ctx); return EntryResult::Forward; }

}  // namespace tabry
