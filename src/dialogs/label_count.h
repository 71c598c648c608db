#pragma once
// The label-count dialog and the printer-readiness prompt.

#include "foundation/program_state.h"

namespace tabry {

struct Context;

[[nodiscard]] EntryResult AskLabelCount(Context& ctx);
[[nodiscard]] EntryResult AskPrinterReady(Context& ctx);

}  // namespace tabry
