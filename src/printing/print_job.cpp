#include "printing/print_job.h"

#include <utility>

#include "foundation/context.h"
#include "printing/label_blocks.h"
#include "printing/primitives.h"
#include "printing/printer_job.h"

namespace tabry {

namespace {

// Every label after the first of a run is marked as a copy.
constexpr std::string_view CopyMarkerEnd = "* ";

// The header: an 18-unit blank line, the title line, the summary between two rules.
void PrintHeader(Context& ctx) {
    SetBodyMode(ctx);
    CancelScript(ctx);
    PrintLine(ctx, "");
    SetHeaderMode(ctx);
    PrintTitleLine(ctx);
    SetHeaderMode(ctx);
    PrintLine(ctx, RuleLine(ctx));
    PrintSummaryLine(ctx);
    PrintLine(ctx, RuleLine(ctx));
}

// One label and its continuation labels, with the two checks between them.
EntryResult PrintLabel(Context& ctx, BetweenLabels check) {
    PrintHeader(ctx);
    PrintLogo(ctx);
    SetBodyMode(ctx);
    PrintNotes(ctx);
    PrintFileRows(ctx);
    CancelScript(ctx);
    if (check(ctx) == EntryResult::Escape) return EntryResult::Escape;
    PrintLine(ctx, ctx.tables.Code(PrinterCode::FormFeed));
    if (ctx.state.print.ContinuationLabels) PrintContinuationLabels(ctx);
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

void MarkAsCopy(std::string& title) {
    if (title.size() >= CopyMarkerEnd.size())
        title.replace(title.size() - CopyMarkerEnd.size(), CopyMarkerEnd.size(), CopyMarkerEnd);
}

}  // namespace

EntryResult PrintRun(Context& ctx, BetweenLabels check) {
    ProgramState& s = ctx.state;
    const RunEnd end(ctx);
    while (s.print.LabelsRequested > s.print.LabelsPrinted) {
        ++s.print.LabelsPrinted;
        if (PrintLabel(ctx, check) == EntryResult::Escape) return EntryResult::Escape;
        MarkAsCopy(s.label.LabelTitle);
    }
    return EntryResult::Forward;
}

}  // namespace tabry
