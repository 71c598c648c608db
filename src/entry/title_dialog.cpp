#include "entry/title_dialog.h"

#include "app/context.h"

namespace tabry {

// Thin for now: the title and code stand as the type step left them.
EntryResult TitleDialog(Context&) { return EntryResult::Forward; }

}  // namespace tabry
