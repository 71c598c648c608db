#include "printing/primitives.h"

#include <cstdint>
#include <string>

#include "escp/printer_model.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"

namespace tabry {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// ESC r and the colour byte, as one write; printers of a colour family (LQ) only.
void SelectColourFor(Context& ctx, std::uint8_t colour) {
    if (!FamilyOf(ctx.state.settings.PrinterModel).colour) return;
    std::string bytes(ctx.tables.Code(PrinterCode::SelectColour));
    bytes.push_back(static_cast<char>(colour));
    SendToPrinter(ctx, bytes);
}

// A control sequence followed by the line end, as one write.
void SendCodeLine(Context& ctx, PrinterCode code) {
    PrintLine(ctx, ctx.tables.Code(code));
}

}  // namespace

void SendToPrinter(Context& ctx, std::string_view bytes) {
    // A function key pressed during printing acts here; F9 and F10 unwind before the next
    // byte goes out.
    ServeEvents(ctx);
    PrinterJobState& job = ctx.printerJob;
    const bool inJob = job.depth > 0;
    if (!(inJob && job.off)) {
        std::size_t written = 0;
        try {
            written = ctx.platform.printer.Write(bytes);
        } catch (...) {
            // A function key ended the wait for the printer: the write did not go whole.
            if (inJob) job.off = true;
            throw;
        }
        if (inJob) job.bytesSent += written;
        if (written < bytes.size() && inJob) job.off = true;
    }
    ServeEvents(ctx);
}

void SendCode(Context& ctx, PrinterCode code) {
    SendToPrinter(ctx, ctx.tables.Code(code));
}

void SetBodyMode(Context& ctx) {
    SendCode(ctx, PrinterCode::CondensedOn);
    SendCode(ctx, PrinterCode::Spacing18);
    SendCode(ctx, PrinterCode::SubscriptOn);
    SelectColourFor(ctx, ctx.state.settings.PrintColours.Rest);
}

void SetHeaderMode(Context& ctx) {
    SendCode(ctx, PrinterCode::Spacing12);
    SendCode(ctx, PrinterCode::SubscriptOn);
    SendCode(ctx, PrinterCode::CondensedOn);
    SelectColourFor(ctx, ctx.state.settings.PrintColours.Logo);
}

void BeginTitle(Context& ctx) {
    SendCode(ctx, PrinterCode::CondensedOn);
    SendCode(ctx, PrinterCode::DoubleStrikeOn);
    SendCode(ctx, PrinterCode::DoubleWidthOn);
    SelectColourFor(ctx, ctx.state.settings.PrintColours.Title);
}

void EndTitle(Context& ctx) {
    SendCode(ctx, PrinterCode::DoubleWidthOff);
    SelectColourFor(ctx, ctx.state.settings.PrintColours.Rest);
}

void CancelScript(Context& ctx) {
    SendCode(ctx, PrinterCode::ScriptOff);
}

void PrintLine(Context& ctx, std::string_view text) {
    std::string line(text);
    line += LineEnd;
    SendToPrinter(ctx, line);
}

void ResetPrinter(Context& ctx) {
    SendCode(ctx, PrinterCode::Reset);
    SendCode(ctx, PrinterCode::Spacing8th);
    std::string pageLength(ctx.tables.Code(PrinterCode::SetPageLength));
    pageLength.push_back(static_cast<char>(ctx.state.menu.PageLength));
    SendToPrinter(ctx, pageLength);
}

void AlignmentFeed(Context& ctx) {
    SendCodeLine(ctx, PrinterCode::Spacing2);
    ResetPrinter(ctx);
    SendCodeLine(ctx, PrinterCode::Spacing18);
}

}  // namespace tabry
