#include "app/printer_jobs.h"

#include <string>

#include "dialogs/print_escape.h"
#include "foundation/context.h"
#include "printing/label_blocks.h"

namespace tabry {

void SendAsJob(Context& ctx, JobKind kind, const std::function<void()>& send, Patience patience) {
    // A printer already known to have failed is not told of again.
    const bool toldBefore = patience == Patience::NotAfterFailure && ctx.printerJob.lastFailed;
    bool lost = false;
    int labels = 0;
    {
        PrinterJob job(ctx, patience);
        send();
        lost = job.Lost();
        labels = job.LabelsCompleted();
    }
    if (lost && !toldBefore) ShowPrinterNotice(ctx.ui, PrinterNoticeText(kind, labels));
}

void SendAsLead(Context& ctx, const std::function<void()>& send) {
    bool lost = false;
    {
        PrinterJob job(ctx);
        send();
        lost = job.Lost();
    }
    if (lost) ctx.printerJob.nextStartsOff = true;
}

void ReportFilesLeftOff(Context& ctx) {
    const int files = FilesLeftOff(ctx);
    if (files > 0) ShowPrinterNotice(ctx.ui, " " + FilesLeftOffText(files) + " ");
}

EntryResult EscapeBetweenLabels(Context& ctx) {
    return CheckForEscape(ctx.ui);
}

}  // namespace tabry
