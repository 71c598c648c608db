#include "app/printer_jobs.h"

#include <string>

#include "dialogs/print_escape.h"
#include "foundation/context.h"
#include "label/label_layout.h"
#include "label/label_writes.h"
#include "printing/primitives.h"

namespace tabry {

void SendAsJob(Context& ctx, JobKind kind, const std::function<void()>& send, Patience patience) {
    // A printer already known to have failed is not told of again.
    const bool toldBefore =
        patience == Patience::NotAfterFailure && ctx.printerJob.history.lastFailed;
    bool lost = false;
    int labels = 0;
    {
        PrinterJob job(ctx.printer, patience);
        send();
        lost = job.Lost();
        labels = job.LabelsCompleted();
    }
    if (lost && !toldBefore) ShowPrinterNotice(ctx.ui, PrinterNoticeText(kind, labels));
}

void SendAsLead(Context& ctx, const std::function<void()>& send) {
    bool lost = false;
    {
        PrinterJob job(ctx.printer);
        send();
        lost = job.Lost();
    }
    if (lost) ctx.printerJob.nextStartsOff = true;
}

void ReportFilesLeftOff(Context& ctx) {
    const int files = FilesLeftOff(LabelChoicesOf(ctx.state), ctx.catalogue);
    if (files > 0) ShowPrinterNotice(ctx.ui, " " + FilesLeftOffText(files) + " ");
}

EntryResult EscapeBetweenLabels(Ui& ui) {
    return CheckForEscape(ui);
}

EntryResult PrintRun(Context& ctx, BetweenLabels check) {
    // The first label carries the marker of the master answer, every later one is marked as a
    // copy; each title line is composed for the settings in force.
    const auto labelOf = [&ctx](bool first) {
        const ProgramState& s = ctx.state;
        const LabelSources sources{ctx.catalogue, ctx.logoLines,
                                   ctx.tables.SummaryFormat(s.menu.labelSize),
                                   ctx.platform.system.Today()};
        const ComposedLabel label =
            ComposeLabel(sources, LabelChoicesOf(s), TitleLineOf(s, first && s.print.masterLabel));
        return EncodeLabel(label, PrinterOf(ctx.printer));
    };
    return PrintRun(ctx.printer, ctx.state.print, labelOf, check);
}

}  // namespace tabry
