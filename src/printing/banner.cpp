#include "printing/banner.h"

#include "app/context.h"

namespace tabry {

// Thin for now.
void ShowBanner(Context&) {}

}  // namespace tabry
