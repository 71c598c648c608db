#include "label/label_writes.h"

#include "foundation/tables.h"

namespace tabry {

namespace {

// The header: an 18-unit blank line, the title line, the summary between two rules.
void AddHeader(PrinterWrites& out, const ComposedLabel& label, const PrinterFamily& family) {
    AddBodyMode(out, family);
    AddCancelScript(out, family);
    AddLine(out, "");
    AddHeaderMode(out, family);
    AddCancelScript(out, family);
    AddBeginTitle(out, family);
    out.push_back(label.titleLine);
    AddEndTitle(out, family);
    AddLine(out, label.titleDate);
    AddHeaderMode(out, family);
    AddLine(out, label.rule);
    AddLine(out, label.summaryLine);
    AddLine(out, label.rule);
}

void AddLines(PrinterWrites& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) AddLine(out, line);
}

}  // namespace

LabelWrites EncodeLabel(const ComposedLabel& label, const PrinterFamily& family) {
    LabelWrites writes;
    PrinterWrites& body = writes.body;
    AddHeader(body, label, family);
    AddLines(body, label.logo);
    AddBodyMode(body, family);
    AddLines(body, label.notes);
    if (label.separator) AddLine(body, *label.separator);
    AddLines(body, label.fileRows);
    AddCancelScript(body, family);

    PrinterWrites& tail = writes.tail;
    const std::string_view formFeed = family.tables.Code(PrinterCode::FormFeed);
    AddLine(tail, formFeed);
    for (const std::vector<std::string>& lines : label.continuationLabels) {
        AddLine(tail, family.tables.Code(PrinterCode::Spacing8));
        AddBodyMode(tail, family);
        AddLines(tail, lines);
        AddLine(tail, formFeed);
    }
    return writes;
}

}  // namespace tabry
