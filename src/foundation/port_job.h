#pragma once
// Printer jobs on a printer port: what one step sends is a job; once a write of it is refused, the
// port counts as off until the job ends, so nothing is sent after a command that was lost and a
// stuck printer costs one time-out a job. A printer that fails in a way its writes do not show
// fails the job under way when its bytes are out.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "foundation/port_history.h"
#include "platform/platform.h"

namespace tabry {

class PortJob {
  public:
    // `patientAfterFailure` false: a write that waits for a printer whose last job failed
    // gives up at once. `whileWaiting` (may be empty) runs each time a write waits; what it
    // throws ends the write, and the job is off.
    PortJob(PrinterPort& port, PortHistory& history, bool patientAfterFailure = true,
            std::function<void()> whileWaiting = {});
    ~PortJob();
    PortJob(const PortJob&) = delete;
    PortJob& operator=(const PortJob&) = delete;

    // One write; dropped while the port is off.
    void Write(std::string_view bytes);
    // From now on the port counts as off for the rest of the job.
    void TurnOff() { off_ = true; }
    // A label of a print run has ended: it counts as completed unless the port is off.
    void LabelEnded();
    // The print run has ended: a port that hands its bytes to a spooler sends them now; when
    // it cannot, the job is lost with the port's reason.
    void RunEnded();
    // Ends the printer's output; the job is off when the printer failed then.
    void Close();
    // True when the port has been off for part of the job, or the printer has failed since its
    // bytes went out.
    [[nodiscard]] bool Lost();
    // The labels that went out whole before the port went off and that the printer took.
    [[nodiscard]] int LabelsCompleted() const { return labelsCompleted_; }

  private:
    PrinterPort& port_;
    PortHistory& history_;
    bool patient_;
    std::function<void()> whileWaiting_;
    bool off_ = false;
    int labelsCompleted_ = 0;
    std::size_t bytesSent_ = 0;
    std::vector<std::size_t> labelEnds_;
};

}  // namespace tabry
