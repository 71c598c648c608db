#include "printing/colour_setup.h"

#include "app/context.h"

namespace tabry {

// Thin for now.
void RunSpecialSetups(Context&) {}

}  // namespace tabry
