#include "printing/print_job.h"

#include "foundation/port_job.h"
#include "printing/primitives.h"
#include "printing/printer_job.h"

namespace tabry {

namespace {

// One label and its continuation labels, with the two checks between them.
EntryResult PrintLabel(const PrinterView& printer, BetweenLabels check, const LabelWrites& writes) {
    SendWrites(printer, writes.body);
    if (check(printer.ui) == EntryResult::Escape) return EntryResult::Escape;
    SendWrites(printer, writes.tail);
    CountCompletedLabel(printer.job);
    return check(printer.ui);
}

// However the run ends (every label printed, Esc, F9 or F10), the port learns it then; a port
// that could not send the run puts the printer job under way down as lost, with its reason.
class RunEnd {
  public:
    explicit RunEnd(const PrinterView& printer) : port_(printer.port), job_(printer.job) {}
    ~RunEnd() {
        if (job_.current != nullptr) {
            job_.current->RunEnded();
        } else {
            (void)port_.EndRun();
        }
    }
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;

  private:
    PrinterPort& port_;
    PrinterJobState& job_;
};

}  // namespace

EntryResult PrintRun(const PrinterView& printer, PrintCounters& print, const LabelOfRun& labelOf,
                     BetweenLabels check) {
    const RunEnd end(printer);
    for (bool first = true; print.labelsRequested > print.labelsPrinted; first = false) {
        ++print.labelsPrinted;
        if (PrintLabel(printer, check, labelOf(first)) == EntryResult::Escape)
            return EntryResult::Escape;
    }
    return EntryResult::Forward;
}

}  // namespace tabry
