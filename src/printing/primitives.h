#pragma once
// The printer control primitives: every write to the printer goes through here. A write is one
// control sequence with its parameter byte, or one line with its line end (the label core's
// writes, label/printer_writes.h); a refused write is
// dropped from the refused byte on and the program goes on, and within a printer job
// (printing/printer_job.h) the rest of the job is dropped with it. Function keys are served
// around each write.

#include <string_view>

#include "escp/printer_codes.h"
#include "label/printer_writes.h"

namespace tabry {

struct Context;

// Sends bytes as one write.
void SendToPrinter(Context& ctx, std::string_view bytes);
// Sends each of the writes in turn.
void SendWrites(Context& ctx, const PrinterWrites& writes);
// The printer of the settings in force: its family and colours.
LabelPrinter PrinterOf(const Context& ctx);
// Sends one PrinterCodes entry (no line end).
void SendCode(Context& ctx, PrinterCode code);

void SetBodyMode(Context& ctx);
void SetHeaderMode(Context& ctx);
void BeginTitle(Context& ctx);
void EndTitle(Context& ctx);
void CancelScript(Context& ctx);
// The text followed by CR LF.
void PrintLine(Context& ctx, std::string_view text);
void ResetPrinter(Context& ctx);
void AlignmentFeed(Context& ctx);

}  // namespace tabry
