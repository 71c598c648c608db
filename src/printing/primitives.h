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

struct PrinterView;

// Sends bytes as one write.
void SendToPrinter(const PrinterView& printer, std::string_view bytes);
// Sends each of the writes in turn.
void SendWrites(const PrinterView& printer, const PrinterWrites& writes);
// The printer of the settings in force: its family and colours.
LabelPrinter PrinterOf(const PrinterView& printer);
// Sends one PrinterCodes entry (no line end).
void SendCode(const PrinterView& printer, PrinterCode code);

void SetBodyMode(const PrinterView& printer);
void SetHeaderMode(const PrinterView& printer);
void BeginTitle(const PrinterView& printer);
void EndTitle(const PrinterView& printer);
void CancelScript(const PrinterView& printer);
// The text followed by CR LF.
void PrintLine(const PrinterView& printer, std::string_view text);
void ResetPrinter(const PrinterView& printer);
void AlignmentFeed(const PrinterView& printer);

}  // namespace tabry
