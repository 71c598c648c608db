/*
 * Translates label modes, text lines and printer setup into an ordered list of byte strings. Each
 * function appends to the caller's list, so the order of calls is the order in which the printer
 * receives the writes. Control codes come from the table in LabelPrinter, and colour writes appear
 * only when its family has colour. Joined flattens finished lists when separate writes are not
 * needed.
 */
#include "label/printer_writes.h"

#include "foundation/tables.h"

namespace tabry {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// ESC r and the colour byte, as one write; a family with colour ribbons only.
void AddColour(PrinterWrites& out, const LabelPrinter& printer, std::uint8_t colour) {
    // Other families get no write at all, not an empty one, so list lengths differ between
    // families.
    if (!printer.family.colour) return;
    std::string bytes(printer.tables.Code(PrinterCode::SelectColour));
    // A colour of 0 becomes a NUL inside the string, so a write must be measured by its size, not
    // as a C string.
    bytes.push_back(static_cast<char>(colour));
    out.push_back(std::move(bytes));
}

}  // namespace

LabelPrinter PrinterFor(const BuiltInTables& tables, PrinterModel model,
                        const PrintColours& colours) {
    // The tables are held by reference and must outlive the returned LabelPrinter.
    return {tables, FamilyOf(model), colours};
}

void AddCode(PrinterWrites& out, const LabelPrinter& printer, PrinterCode code) {
    out.emplace_back(printer.tables.Code(code));
}

void AddLine(PrinterWrites& out, std::string_view text) {
    std::string line;
    line.reserve(text.size() + LineEnd.size());
    line += text;
    line += LineEnd;
    out.push_back(std::move(line));
}

void AddBodyMode(PrinterWrites& out, const LabelPrinter& printer) {
    AddCode(out, printer, PrinterCode::CondensedOn);
    AddCode(out, printer, PrinterCode::Spacing18);
    AddCode(out, printer, PrinterCode::SubscriptOn);
    AddColour(out, printer, printer.colours.rest);
}

// Unlike the body mode, this takes the logo colour and its own line spacing.
void AddHeaderMode(PrinterWrites& out, const LabelPrinter& printer) {
    AddCode(out, printer, PrinterCode::Spacing12);
    AddCode(out, printer, PrinterCode::SubscriptOn);
    AddCode(out, printer, PrinterCode::CondensedOn);
    AddColour(out, printer, printer.colours.logo);
}

void AddBeginTitle(PrinterWrites& out, const LabelPrinter& printer) {
    AddCode(out, printer, PrinterCode::CondensedOn);
    AddCode(out, printer, PrinterCode::DoubleStrikeOn);
    AddCode(out, printer, PrinterCode::DoubleWidthOn);
    AddColour(out, printer, printer.colours.title);
}

void AddEndTitle(PrinterWrites& out, const LabelPrinter& printer) {
    AddCode(out, printer, PrinterCode::DoubleWidthOff);
    AddColour(out, printer, printer.colours.rest);
}

void AddCancelScript(PrinterWrites& out, const LabelPrinter& printer) {
    AddCode(out, printer, PrinterCode::ScriptOff);
}

void AddResetPrinter(PrinterWrites& out, const LabelPrinter& printer, std::uint8_t pageLength) {
    AddCode(out, printer, PrinterCode::Reset);
    AddCode(out, printer, PrinterCode::Spacing8th);
    // The length byte joins its code in one write, so nothing can be sent between them.
    std::string bytes(printer.tables.Code(PrinterCode::SetPageLength));
    bytes.push_back(static_cast<char>(pageLength));
    out.push_back(std::move(bytes));
}

void AddAlignmentFeed(PrinterWrites& out, const LabelPrinter& printer, std::uint8_t pageLength) {
    // The CR LF after each spacing code makes the paper advance at that spacing; AddCode alone
    // would not feed.
    AddLine(out, printer.tables.Code(PrinterCode::Spacing2));
    AddResetPrinter(out, printer, pageLength);
    AddLine(out, printer.tables.Code(PrinterCode::Spacing18));
}

std::string Joined(const PrinterWrites& writes) {
    return Joined(writes, {});
}

std::string Joined(const PrinterWrites& first, const PrinterWrites& second) {
    // Summing the sizes first lets the result be filled without reallocating.
    std::size_t size = 0;
    for (const std::string& w : first) size += w.size();
    for (const std::string& w : second) size += w.size();
    std::string all;
    all.reserve(size);
    for (const std::string& w : first) all += w;
    for (const std::string& w : second) all += w;
    return all;
}

}  // namespace tabry
