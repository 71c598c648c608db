#include "printing/printer_job.h"

#include <algorithm>

#include "foundation/context.h"
#include "foundation/keyboard.h"

namespace tabry {

namespace {

// What the port calls while a write of the job waits: the function keys act (not during the
// exit sequence, when only the printer is left to wait for), and an impatient job gives up.
PrinterWaitingHook WaitingHook(Context& ctx) {
    return [&ctx] {
        if (!ctx.exitSequenceRunning) ServeEvents(ctx);
        return ctx.printerJob.patient;
    };
}

}  // namespace

PrinterJob::PrinterJob(Context& ctx, Patience patience)
    : ctx_(ctx), outermost_(ctx.printerJob.depth++ == 0) {
    PrinterJobState& job = ctx_.printerJob;
    if (!outermost_) return;
    job.off = job.nextStartsOff;
    job.nextStartsOff = false;
    job.labelsCompleted = 0;
    job.bytesSent = 0;
    job.labelEnds.clear();
    job.reason.clear();
    job.patient = !(patience == Patience::NotAfterFailure && job.lastFailed);
    ctx_.platform.printer.SetWaitingHook(WaitingHook(ctx_));
}

PrinterJob::~PrinterJob() {
    PrinterJobState& job = ctx_.printerJob;
    --job.depth;
    if (!outermost_) return;
    ctx_.platform.printer.SetWaitingHook({});
    job.lastFailed = job.off || ctx_.platform.printer.HasFailed();
    job.patient = true;
}

bool PrinterJob::Lost() {
    PrinterJobState& job = ctx_.printerJob;
    PrinterPort& port = ctx_.platform.printer;
    if (port.HasFailed()) {
        // What the printer took is not known to have been printed.
        job.off = true;
        job.labelsCompleted = 0;
    } else if (const std::size_t lost = port.BytesLost(); lost > 0) {
        // The labels that ended before the bytes the printer never took.
        job.off = true;
        const std::size_t taken = job.bytesSent - std::min(job.bytesSent, lost);
        job.labelsCompleted =
            static_cast<int>(std::count_if(job.labelEnds.begin(), job.labelEnds.end(),
                                           [&](std::size_t end) { return end <= taken; }));
    }
    return job.off;
}

int PrinterJob::LabelsCompleted() const {
    return ctx_.printerJob.labelsCompleted;
}

void CountCompletedLabel(Context& ctx) {
    PrinterJobState& job = ctx.printerJob;
    if (job.off) return;
    ++job.labelsCompleted;
    job.labelEnds.push_back(job.bytesSent);
}

void ClosePrinter(Context& ctx) {
    if (!ctx.platform.printer.Close() && ctx.printerJob.depth > 0) ctx.printerJob.off = true;
}

}  // namespace tabry
