#include "printing/primitives.h"

#include <string>

#include "foundation/context.h"
#include "foundation/keyboard.h"

namespace tabry {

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

LabelPrinter PrinterOf(const Context& ctx) {
    return PrinterFor(ctx.tables, ctx.state.settings.PrinterModel, ctx.state.settings.PrintColours);
}

void SendWrites(Context& ctx, const PrinterWrites& writes) {
    for (const std::string& write : writes) SendToPrinter(ctx, write);
}

namespace {

template <typename Add>
void Send(Context& ctx, Add add) {
    PrinterWrites writes;
    add(writes, PrinterOf(ctx));
    SendWrites(ctx, writes);
}

}  // namespace

void SendCode(Context& ctx, PrinterCode code) {
    SendToPrinter(ctx, ctx.tables.Code(code));
}

void SetBodyMode(Context& ctx) {
    Send(ctx, AddBodyMode);
}

void SetHeaderMode(Context& ctx) {
    Send(ctx, AddHeaderMode);
}

void BeginTitle(Context& ctx) {
    Send(ctx, AddBeginTitle);
}

void EndTitle(Context& ctx) {
    Send(ctx, AddEndTitle);
}

void CancelScript(Context& ctx) {
    Send(ctx, AddCancelScript);
}

void PrintLine(Context& ctx, std::string_view text) {
    Send(ctx, [text](PrinterWrites& out, const LabelPrinter&) { AddLine(out, text); });
}

void ResetPrinter(Context& ctx) {
    const std::uint8_t pageLength = ctx.state.menu.PageLength;
    Send(ctx, [pageLength](PrinterWrites& out, const LabelPrinter& printer) {
        AddResetPrinter(out, printer, pageLength);
    });
}

void AlignmentFeed(Context& ctx) {
    const std::uint8_t pageLength = ctx.state.menu.PageLength;
    Send(ctx, [pageLength](PrinterWrites& out, const LabelPrinter& printer) {
        AddAlignmentFeed(out, printer, pageLength);
    });
}

}  // namespace tabry
