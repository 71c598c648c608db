#include "entry/notes_dialog.h"

#include "app/context.h"

namespace tabry {

// Thin for now.
EntryResult NotesDialog(Context&) { return EntryResult::Forward; }

}  // namespace tabry
