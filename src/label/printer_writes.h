#pragma once
// The printer's writes for a printer family: the modes out of which a label is built, the line
// write, the reset and the alignment feed, each as the list of writes it is made of. A write is
// one control sequence with its parameter byte, or one line with its line end; whoever sends
// them may act between two writes (the full-screen program serves its keys there).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "escp/printer_codes.h"
#include "escp/printer_model.h"
#include "foundation/program_state.h"

namespace tabry {

struct BuiltInTables;

using PrinterWrites = std::vector<std::string>;

// What the writes depend on: the code table, the printer's family (colour codes for a family
// with colour ribbons only) and the three print colours.
struct LabelPrinter {
    const BuiltInTables& tables;
    const PrinterFamily& family;
    PrintColours colours;
};
// The printer of a model, with the colours given.
LabelPrinter PrinterFor(const BuiltInTables& tables, PrinterModel model,
                        const PrintColours& colours);

void AddCode(PrinterWrites& out, const LabelPrinter& printer, PrinterCode code);
// The text followed by CR LF, as one write.
void AddLine(PrinterWrites& out, std::string_view text);
void AddBodyMode(PrinterWrites& out, const LabelPrinter& printer);
void AddHeaderMode(PrinterWrites& out, const LabelPrinter& printer);
void AddBeginTitle(PrinterWrites& out, const LabelPrinter& printer);
void AddEndTitle(PrinterWrites& out, const LabelPrinter& printer);
void AddCancelScript(PrinterWrites& out, const LabelPrinter& printer);
// ESC @, ESC 0, and ESC C with the page length byte.
void AddResetPrinter(PrinterWrites& out, const LabelPrinter& printer, std::uint8_t pageLength);
void AddAlignmentFeed(PrinterWrites& out, const LabelPrinter& printer, std::uint8_t pageLength);

// Every write joined, for a printer that takes them at once.
std::string Joined(const PrinterWrites& writes);
// The writes of two lists, in order, as one.
std::string Joined(const PrinterWrites& first, const PrinterWrites& second);

}  // namespace tabry
