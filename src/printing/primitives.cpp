#include "printing/primitives.h"

#include <string>

#include "app/context.h"
#include "entry/keyboard.h"

namespace tabry {

void SendToPrinter(Context& ctx, std::string_view bytes) {
    ServeEvents(ctx);
    ctx.platform.printer.Write(bytes);
    ServeEvents(ctx);
}

void SendCode(Context& ctx, PrinterCode code) { SendToPrinter(ctx, ctx.tables.PrinterCodes[code]); }

// Thin for now.
void SetBodyMode(Context&) {}
void SetHeaderMode(Context&) {}
void BeginTitle(Context&) {}
void EndTitle(Context&) {}
void CancelScript(Context&) {}
void PrintLine(Context& ctx, std::string_view text) { SendToPrinter(ctx, std::string(text) + "\r\n"); }
void ResetPrinter(Context&) {}
void AlignmentFeed(Context&) {}

}  // namespace tabry
