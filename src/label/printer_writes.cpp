#include "label/printer_writes.h"

#include "foundation/tables.h"

namespace tabry {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// ESC r and the colour byte, as one write; LQ printers only.
void AddColour(PrinterWrites& out, const PrinterFamily& family, std::uint8_t colour) {
    if (family.model != PrinterModel::Lq) return;
    std::string bytes(family.tables.Code(PrinterCode::SelectColour));
    bytes.push_back(static_cast<char>(colour));
    out.push_back(std::move(bytes));
}

}  // namespace

void AddCode(PrinterWrites& out, const PrinterFamily& family, PrinterCode code) {
    out.emplace_back(family.tables.Code(code));
}

void AddLine(PrinterWrites& out, std::string_view text) {
    std::string line;
    line.reserve(text.size() + LineEnd.size());
    line += text;
    line += LineEnd;
    out.push_back(std::move(line));
}

void AddBodyMode(PrinterWrites& out, const PrinterFamily& family) {
    AddCode(out, family, PrinterCode::CondensedOn);
    AddCode(out, family, PrinterCode::Spacing18);
    AddCode(out, family, PrinterCode::SubscriptOn);
    AddColour(out, family, family.colours.Rest);
}

void AddHeaderMode(PrinterWrites& out, const PrinterFamily& family) {
    AddCode(out, family, PrinterCode::Spacing12);
    AddCode(out, family, PrinterCode::SubscriptOn);
    AddCode(out, family, PrinterCode::CondensedOn);
    AddColour(out, family, family.colours.Logo);
}

void AddBeginTitle(PrinterWrites& out, const PrinterFamily& family) {
    AddCode(out, family, PrinterCode::CondensedOn);
    AddCode(out, family, PrinterCode::DoubleStrikeOn);
    AddCode(out, family, PrinterCode::DoubleWidthOn);
    AddColour(out, family, family.colours.Title);
}

void AddEndTitle(PrinterWrites& out, const PrinterFamily& family) {
    AddCode(out, family, PrinterCode::DoubleWidthOff);
    AddColour(out, family, family.colours.Rest);
}

void AddCancelScript(PrinterWrites& out, const PrinterFamily& family) {
    AddCode(out, family, PrinterCode::ScriptOff);
}

void AddResetPrinter(PrinterWrites& out, const PrinterFamily& family, std::uint8_t pageLength) {
    AddCode(out, family, PrinterCode::Reset);
    AddCode(out, family, PrinterCode::Spacing8th);
    std::string bytes(family.tables.Code(PrinterCode::SetPageLength));
    bytes.push_back(static_cast<char>(pageLength));
    out.push_back(std::move(bytes));
}

void AddAlignmentFeed(PrinterWrites& out, const PrinterFamily& family, std::uint8_t pageLength) {
    AddLine(out, family.tables.Code(PrinterCode::Spacing2));
    AddResetPrinter(out, family, pageLength);
    AddLine(out, family.tables.Code(PrinterCode::Spacing18));
}

std::string Joined(const PrinterWrites& writes) {
    std::size_t size = 0;
    for (const std::string& w : writes) size += w.size();
    std::string all;
    all.reserve(size);
    for (const std::string& w : writes) all += w;
    return all;
}

}  // namespace tabry
