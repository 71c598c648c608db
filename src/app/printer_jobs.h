#pragma once
// Sending a step's bytes as one printer job, with the notice when the printer did not take
// them (dialogs/printer_report.h).

#include <functional>

#include "dialogs/printer_report.h"
#include "foundation/program_state.h"
#include "printing/printer_job.h"

namespace tabry {

struct Context;

// Runs `send` as one printer job. When the printer was off for part of it, the notice that
// names the printer stands on row 25 for about two seconds; then the row is as it was. A job
// that does not wait for a printer whose last job failed does not tell of it again either.
void SendAsJob(Context& ctx, JobKind kind, const std::function<void()>& send,
               Patience patience = Patience::Always);

// Runs `send` as the start of the job that comes next: when the printer does not take it, that
// job starts off (nothing more is sent, nothing more is waited for) and its notice tells.
void SendAsLead(Context& ctx, const std::function<void()>& send);

// After a run whose continuation labels could not hold every file: a notice of how many were
// left off, on row 25 for about two seconds, as the printer's notice stands there.
void ReportFilesLeftOff(Context& ctx);

// The print run's check between labels: Esc abandons the run (dialogs/print_escape.h).
EntryResult EscapeBetweenLabels(Context& ctx);

}  // namespace tabry
