/*
 * Sets up a run of one label with none printed yet; both questions answer Forward without asking.
 */
#include "printing/label_count.h"

#include "app/context.h"

namespace tabry {

// Thin for now.
EntryResult AskLabelCount(Context& ctx) {
    ctx.state.LabelsRequested = 1;
    ctx.state.LabelsPrinted = 0;
    return EntryResult::Forward;
}
EntryResult AskPrinterReady(Context&) { return EntryResult::Forward; }

}  // namespace tabry
