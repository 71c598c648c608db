#include "printing/print_job.h"

#include <utility>

#include "foundation/context.h"
#include "label/label_writes.h"
#include "printing/primitives.h"
#include "printing/printer_job.h"

namespace tabry {

namespace {

// The writes of one label of the run: the first carries the marker of the master answer,
// every later one is marked as a copy. The title line is composed here, for the settings in
// force.
LabelWrites LabelOfRun(const Context& ctx, bool first) {
    const ProgramState& s = ctx.state;
    const LabelSources sources{ctx.catalogue, ctx.logoLines,
                               ctx.tables.SummaryFormat(s.menu.LabelSize),
                               ctx.platform.system.Today()};
    const ComposedLabel label =
        ComposeLabel(sources, LabelChoicesOf(s), TitleLineOf(s, first && s.print.MasterLabel));
    return EncodeLabel(label, PrinterOf(ctx));
}

// One label and its continuation labels, with the two checks between them.
EntryResult PrintLabel(Context& ctx, BetweenLabels check, const LabelWrites& writes) {
    SendWrites(ctx, writes.body);
    if (check(ctx) == EntryResult::Escape) return EntryResult::Escape;
    SendWrites(ctx, writes.tail);
    CountCompletedLabel(ctx);
    return check(ctx);
}

// However the run ends (every label printed, Esc, F9 or F10), the port learns it then; a port
// that could not send the run puts the printer job down as lost, with its reason.
class RunEnd {
  public:
    explicit RunEnd(Context& ctx) : ctx_(ctx) {}
    ~RunEnd() {
        std::string failure = ctx_.platform.printer.EndRun();
        if (failure.empty()) return;
        ctx_.printerJob.off = true;
        ctx_.printerJob.labelsCompleted = 0;  // the run as a whole went nowhere
        ctx_.printerJob.reason = std::move(failure);
    }
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;

  private:
    Context& ctx_;
};

}  // namespace

EntryResult PrintRun(Context& ctx, BetweenLabels check) {
    ProgramState& s = ctx.state;
    const RunEnd end(ctx);
    for (bool first = true; s.print.LabelsRequested > s.print.LabelsPrinted; first = false) {
        ++s.print.LabelsPrinted;
        if (PrintLabel(ctx, check, LabelOfRun(ctx, first)) == EntryResult::Escape)
            return EntryResult::Escape;
    }
    return EntryResult::Forward;
}

}  // namespace tabry
