#pragma once
// Sending a step's bytes as one printer job, and telling the user when the printer did not
// take them.

#include <functional>
#include <string>

namespace tabry {

struct Context;

enum class JobKind { SetUp, Labels };

// Runs `send` as one printer job. When the printer was off for part of it, a notice that names
// the printer stands on row 25 for about two seconds; then the row is as it was.
void SendAsJob(Context& ctx, JobKind kind, const std::function<void()>& send);

// "72 files did not fit on the continuation labels" (1 file, ...).
std::string FilesLeftOffText(int files);
// After a run whose continuation labels could not hold every file: a notice of how many were
// left off, on row 25 for about two seconds, as the printer's notice stands there.
void ReportFilesLeftOff(Context& ctx);

}  // namespace tabry
