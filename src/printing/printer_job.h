#pragma once
// Printer jobs. A job is what one step sends: the reset at start-up, the size set-up, the
// paper-out setting at the readiness prompt, an alignment feed, the body mode with every copy of
// one print, the reset and the end of the output at the exit. When a write of a job is refused
// or times out, the port counts as off until the job ends: every further write of the job is
// dropped at once. So a stuck printer costs one time-out a job, and nothing is sent after a
// command that was lost; the next job tries the printer again. A printer that fails in a way its
// writes do not show (a print command that ended with an error) fails the job under way when
// its bytes are out. While a write of a job waits for the printer the function keys act; F9
// and F10 end the wait at once, and the job counts as off. Jobs nest; the outermost one counts.

#include <optional>

#include "foundation/port_job.h"
#include "foundation/printer_view.h"

namespace tabry {

// Whether a job waits for a printer whose last job failed: the exit does not.
enum class Patience { Always, NotAfterFailure };

class PrinterJob {
  public:
    explicit PrinterJob(const PrinterView& printer, Patience patience = Patience::Always);
    ~PrinterJob();
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;

    // True when the port has been off for part of the job, or the printer has failed since its
    // bytes went out.
    [[nodiscard]] bool Lost();
    // The labels of a print run that went out whole before the port went off, and that the
    // printer took (none when the printer failed in a way its writes do not show: what it took
    // is not known to be printed).
    [[nodiscard]] int LabelsCompleted() const;

  private:
    PrinterView printer_;
    std::optional<PortJob> outermost_;  // none for a job within another
};

// The label that a print run has just ended (with its continuation labels): it counts as
// completed unless the port is off.
void CountCompletedLabel(PrinterJobState& job);

// Ends the printer's output (the port's Close); the job under way is off when the printer
// failed then.
void ClosePrinter(const PrinterView& printer);

}  // namespace tabry
