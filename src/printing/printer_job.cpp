#include "printing/printer_job.h"

#include "foundation/keyboard.h"

namespace tabry {

PrinterJob::PrinterJob(const PrinterView& printer, Patience patience) : printer_(printer) {
    PrinterJobState& job = printer_.job;
    if (job.depth++ > 0) return;
    // While a write waits for the printer the function keys act (not during the exit
    // sequence, when only the printer is left to wait for).
    auto serve = [&ui = printer.ui, &quiet = printer.exitSequenceRunning] {
        if (!quiet) ServeEvents(ui);
    };
    outermost_.emplace(printer_.port, job.history, patience == Patience::Always, serve);
    if (job.nextStartsOff) outermost_->TurnOff();
    job.nextStartsOff = false;
    job.current = &*outermost_;
}

PrinterJob::~PrinterJob() {
    PrinterJobState& job = printer_.job;
    --job.depth;
    if (outermost_) job.current = nullptr;
}

bool PrinterJob::Lost() {
    return printer_.job.current->Lost();
}

int PrinterJob::LabelsCompleted() const {
    return printer_.job.current->LabelsCompleted();
}

void CountCompletedLabel(PrinterJobState& job) {
    if (job.current != nullptr) job.current->LabelEnded();
}

void ClosePrinter(const PrinterView& printer) {
    if (PortJob* job = printer.job.current) {
        job->Close();
    } else {
        (void)printer.port.Close();
    }
}

}  // namespace tabry
