/*
 * Turns each printer operation into a list of writes and sends them one by one. The label core's
 * Add functions build the bytes for the printer in the settings, and all output ends in
 * SendToPrinter, which serves the function keys and picks the job or the bare port.
 */
#include "printing/primitives.h"

#include <string>

#include "foundation/keyboard.h"
#include "foundation/port_job.h"
#include "foundation/printer_view.h"

namespace tabry {

void SendToPrinter(const PrinterView& printer, std::string_view bytes) {
    // A function key pressed during printing acts here; F9 and F10 unwind before the next
    // byte goes out.
    ServeEvents(printer.ui);
    // The job under way must see the write, since it drops everything after a refusal; the port is
    // written directly only outside a job.
    if (PortJob* job = printer.job.current) {
        job->Write(bytes);
    } else {
        (void)printer.port.Write(bytes);
    }
    ServeEvents(printer.ui);
}

LabelPrinter PrinterOf(const PrinterView& printer) {
    return PrinterFor(printer.tables, printer.state.settings.printerModel,
                      printer.state.settings.printColours);
}

void SendWrites(const PrinterView& printer, const PrinterWrites& writes) {
    // A key that unwinds between two writes leaves the rest of the list unsent.
    for (const std::string& write : writes) SendToPrinter(printer, write);
}

namespace {

// The whole list is built before its first write goes out, so a function key served between writes
// cannot mix two printer settings within one sequence.
template <typename Add>
void Send(const PrinterView& printer, Add add) {
    PrinterWrites writes;
    add(writes, PrinterOf(printer));
    SendWrites(printer, writes);
}

}  // namespace

void SendCode(const PrinterView& printer, PrinterCode code) {
    SendToPrinter(printer, printer.tables.Code(code));
}

void SetBodyMode(const PrinterView& printer) {
    Send(printer, AddBodyMode);
}

void SetHeaderMode(const PrinterView& printer) {
    Send(printer, AddHeaderMode);
}

void BeginTitle(const PrinterView& printer) {
    Send(printer, AddBeginTitle);
}

void EndTitle(const PrinterView& printer) {
    Send(printer, AddEndTitle);
}

void CancelScript(const PrinterView& printer) {
    Send(printer, AddCancelScript);
}

void PrintLine(const PrinterView& printer, std::string_view text) {
    // The line's bytes do not depend on the printer, so that argument goes unused.
    Send(printer, [text](PrinterWrites& out, const LabelPrinter&) { AddLine(out, text); });
}

void ResetPrinter(const PrinterView& printer) {
    const std::uint8_t pageLength = printer.state.menu.pageLength;
    Send(printer, [pageLength](PrinterWrites& out, const LabelPrinter& family) {
        AddResetPrinter(out, family, pageLength);
    });
}

void AlignmentFeed(const PrinterView& printer) {
    const std::uint8_t pageLength = printer.state.menu.pageLength;
    Send(printer, [pageLength](PrinterWrites& out, const LabelPrinter& family) {
        AddAlignmentFeed(out, family, pageLength);
    });
}

}  // namespace tabry
