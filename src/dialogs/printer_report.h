#pragma once
// Sending a step's bytes as one printer job, and telling the user when the printer did not
// take them.

#include <functional>
#include <string>

#include "printing/printer_job.h"

namespace tabry {

struct Context;

enum class JobKind { SetUp, Labels, Closing };

// Runs `send` as one printer job. When the printer was off for part of it, a notice that names
// the printer stands on row 25 for about two seconds; then the row is as it was. A print run's
// notice tells after which label printing stopped, when one went out whole. A job that does not
// wait for a printer whose last job failed does not tell of it again either.
void SendAsJob(Context& ctx, JobKind kind, const std::function<void()>& send,
               Patience patience = Patience::Always);

// Runs `send` as the start of the job that comes next: when the printer does not take it, that
// job starts off (nothing more is sent, nothing more is waited for) and its notice tells.
void SendAsLead(Context& ctx, const std::function<void()>& send);

// "72 files did not fit on the continuation labels" (1 file, ...).
std::string FilesLeftOffText(int files);
// After a run whose continuation labels could not hold every file: a notice of how many were
// left off, on row 25 for about two seconds, as the printer's notice stands there.
void ReportFilesLeftOff(Context& ctx);

}  // namespace tabry
