#include "printing/printer_job.h"

#include <algorithm>

#include "foundation/keyboard.h"
#include "foundation/printer_view.h"

namespace tabry {

namespace {

// What the port calls while a write of the job waits: the function keys act (not during the
// exit sequence, when only the printer is left to wait for), and an impatient job gives up.
PrinterWaitingHook WaitingHook(const PrinterView& printer) {
    return [&ui = printer.ui, &quiet = printer.exitSequenceRunning, &job = printer.job] {
        if (!quiet) ServeEvents(ui);
        return job.patient;
    };
}

}  // namespace

PrinterJob::PrinterJob(const PrinterView& printer, Patience patience)
    : printer_(printer), outermost_(printer.job.depth++ == 0) {
    PrinterJobState& job = printer_.job;
    if (!outermost_) return;
    job.off = job.nextStartsOff;
    job.nextStartsOff = false;
    job.labelsCompleted = 0;
    job.bytesSent = 0;
    job.labelEnds.clear();
    job.reason.clear();
    job.patient = !(patience == Patience::NotAfterFailure && job.lastFailed);
    printer_.port.SetWaitingHook(WaitingHook(printer_));
}

PrinterJob::~PrinterJob() {
    PrinterJobState& job = printer_.job;
    --job.depth;
    if (!outermost_) return;
    printer_.port.SetWaitingHook({});
    job.lastFailed = job.off || printer_.port.HasFailed();
    job.patient = true;
}

bool PrinterJob::Lost() {
    PrinterJobState& job = printer_.job;
    PrinterPort& port = printer_.port;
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
    return printer_.job.labelsCompleted;
}

void CountCompletedLabel(PrinterJobState& job) {
    if (job.off) return;
    ++job.labelsCompleted;
    job.labelEnds.push_back(job.bytesSent);
}

void ClosePrinter(const PrinterView& printer) {
    if (!printer.port.Close() && printer.job.depth > 0) printer.job.off = true;
}

}  // namespace tabry
