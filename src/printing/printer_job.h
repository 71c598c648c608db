#pragma once
// Printer jobs. A job is what one step sends: the reset at start-up, the size set-up, the
// paper-out setting and the body mode at the readiness prompt, an alignment feed, every copy of
// one print, the reset at the exit. When a write of a job is refused or times out, the port
// counts as off until the job ends: every further write of the job is dropped at once. So a
// stuck printer costs one time-out a job, and nothing is sent after a command that was lost; the
// next job tries the printer again. Jobs nest; the outermost one counts.

namespace tabry {

struct Context;

class PrinterJob {
  public:
    explicit PrinterJob(Context& ctx);
    ~PrinterJob();
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;

    // True when the port has been off for part of the job.
    [[nodiscard]] bool Lost() const;

  private:
    Context& ctx_;
};

}  // namespace tabry
