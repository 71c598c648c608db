#include "entry/ask_yes_no.h"

#include "app/context.h"
#include "entry/keyboard.h"

namespace tabry {

// Thin for now.
EntryResult AskYesNo(Context& ctx, std::string&) { ReadKey(ctx); return EntryResult::Forward; }

}  // namespace tabry
