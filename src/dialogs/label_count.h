#pragma once
// The label-count dialog and the printer-readiness prompt.

#include "foundation/program_state.h"

namespace tabry {

struct Context;

EntryResult AskLabelCount(Context& ctx);
EntryResult AskPrinterReady(Context& ctx);

}  // namespace tabry
