#include "catalogue/text_files.h"

#include "app/context.h"

namespace tabry {

// Thin for now.
void LoadLogoFile(Context&) {}
void ReadNotesFile(Context&) {}

}  // namespace tabry
