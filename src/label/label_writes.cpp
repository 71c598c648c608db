#include "label/label_writes.h"

#include "foundation/tables.h"

namespace tabry {

namespace {

// The header: an 18-unit blank line, the title line, the summary between two rules.
void AddHeader(PrinterWrites& out, const ComposedLabel& label, const LabelPrinter& printer) {
    AddBodyMode(out, printer);
    AddCancelScript(out, printer);
    AddLine(out, "");
    AddHeaderMode(out, printer);
    AddCancelScript(out, printer);
    AddBeginTitle(out, printer);
    out.push_back(label.titleLine);
    AddEndTitle(out, printer);
    AddLine(out, label.titleDate);
    AddHeaderMode(out, printer);
    AddLine(out, label.rule);
    AddLine(out, label.summaryLine);
    AddLine(out, label.rule);
}

void AddLines(PrinterWrites& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) AddLine(out, line);
}

}  // namespace

// Room for the writes of a label's modes and rules beside its lines, so that the lists are
// not moved as they grow.
constexpr std::size_t ModeWrites = 40;
constexpr std::size_t ModeWritesEachContinuation = 8;

LabelWrites EncodeLabel(const ComposedLabel& label, const LabelPrinter& printer) {
    LabelWrites writes;
    PrinterWrites& body = writes.body;
    body.reserve(ModeWrites + label.logo.size() + label.notes.size() + label.fileRows.size());
    std::size_t tailLines = 1;
    for (const std::vector<std::string>& lines : label.continuationLabels)
        tailLines += ModeWritesEachContinuation + lines.size();
    writes.tail.reserve(tailLines);
    AddHeader(body, label, printer);
    AddLines(body, label.logo);
    AddBodyMode(body, printer);
    AddLines(body, label.notes);
    if (label.separator) AddLine(body, *label.separator);
    AddLines(body, label.fileRows);
    AddCancelScript(body, printer);

    PrinterWrites& tail = writes.tail;
    const std::string_view formFeed = printer.tables.Code(PrinterCode::FormFeed);
    AddLine(tail, formFeed);
    for (const std::vector<std::string>& lines : label.continuationLabels) {
        AddLine(tail, printer.tables.Code(PrinterCode::Spacing8));
        AddBodyMode(tail, printer);
        AddLines(tail, lines);
        AddLine(tail, formFeed);
    }
    return writes;
}

}  // namespace tabry
