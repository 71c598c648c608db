#include "printing/print_job.h"

#include "app/context.h"

namespace tabry {

// Thin for now.
EntryResult PrintRun(Context& ctx) {
    ctx.state.LabelsPrinted = static_cast<int>(ctx.state.LabelsRequested);
    return EntryResult::Forward;
}

}  // namespace tabry
