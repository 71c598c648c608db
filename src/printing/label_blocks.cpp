#include "printing/label_blocks.h"

#include <algorithm>
#include <cstdio>

#include "foundation/context.h"
#include "printing/primitives.h"
#include "printing/summary_line.h"

namespace tabry {

namespace {

// Note lines are indented by two spaces and end two characters before the label's edge.
constexpr std::string_view NoteIndent = "  ";
constexpr int NoteMargin = 4;
// The separator of label type 2, which has no file rows after its notes.
constexpr std::string_view BlankSeparator = " ";
constexpr int LogoAndNotesType = 2;

bool DateOnTitleLine(const ProgramState& s) {
    return s.PrintDate && s.LabelSize >= 3;
}
bool DateOnSummaryLine(const ProgramState& s) {
    return s.PrintDate && s.LabelSize <= 2;
}

// Whether a separator line follows the notes: on the smallest label only before files of type
// 4; on the others for every type that prints notes.
bool HasSeparator(int size, int type) {
    if (size == 1) return type == 4;
    return type == 1 || type == 2 || type == 4 || type == 6;
}

std::string Cut(std::string_view text, int width) {
    return std::string(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
}

std::uint64_t Count(int n) {
    return static_cast<std::uint64_t>(std::max(n, 0));
}

}  // namespace

std::string DateText(const Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
    return text;
}

std::string RuleLine(const Context& ctx) {
    return std::string(static_cast<std::size_t>(ctx.state.LabelWidth), ctx.state.HorizontalRule);
}

void PrintTitleLine(Context& ctx) {
    const ProgramState& s = ctx.state;
    CancelScript(ctx);
    BeginTitle(ctx);
    SendToPrinter(ctx, s.LabelTitle);
    EndTitle(ctx);
    PrintLine(ctx, DateOnTitleLine(s) ? DateText(ctx.platform.system.Today()) : "");
}

void PrintSummaryLine(Context& ctx) {
    const ProgramState& s = ctx.state;
    const DiskCatalogue& c = ctx.catalogue;
    std::string line =
        FormatSummary(ctx.tables.SummaryFormats[s.LabelSize],
                      {Count(c.DirCount), Count(c.FileCount), c.TotalBytes, c.FreeBytes});
    if (DateOnSummaryLine(s)) line += DateText(ctx.platform.system.Today());
    PrintLine(ctx, line);
}

void PrintLogo(Context& ctx) {
    const ProgramState& s = ctx.state;
    if (s.LogoSpan <= 0) return;
    const int first = LogoFirstLine(s.LabelSize);
    const int last = std::min(first + s.LogoSpan, LogoLineTotal);
    for (int k = first; k <= last; ++k) PrintLine(ctx, Cut(ctx.logoLines[k], s.LabelWidth));
}

void PrintNotes(Context& ctx) {
    const ProgramState& s = ctx.state;
    const int count = std::min(s.NoteLineCount, NoteLineTotal);
    for (int k = 1; k <= count; ++k) {
        PrintLine(ctx, std::string(NoteIndent) +
                           Cut(ctx.catalogue.NoteLines[k], s.LabelWidth - NoteMargin));
    }
    if (!HasSeparator(s.LabelSize, s.LabelType)) return;
    PrintLine(ctx, s.LabelType == LogoAndNotesType ? std::string(BlankSeparator) : RuleLine(ctx));
}

void PrintFileRows(Context& ctx) {
    const int count = std::min(ctx.state.FileRowCount, FileLineCount);
    for (int k = 1; k <= count; ++k)
        PrintLine(ctx, Cut(ctx.catalogue.FileLines[k], ctx.state.LabelWidth));
}

void PrintContinuationLabels(Context& ctx) {
    constexpr int MostContinuationLabels = 5;
    const ProgramState& s = ctx.state;
    const int rows = RowsPerContinuationLabel(s.PrinterModel, s.LabelSize);
    int cursor = s.FileRowCount;
    for (int number = 1;; ++number) {
        PrintLine(ctx, ctx.tables.Code(PrinterCode::Spacing8));
        SetBodyMode(ctx);
        for (int k = cursor + 1; k <= cursor + rows; ++k) {
            PrintLine(ctx, k <= FileLineCount ? Cut(ctx.catalogue.FileLines[k], s.LabelWidth) : "");
        }
        PrintLine(ctx, ctx.tables.Code(PrinterCode::FormFeed));
        const bool filesLeft = (cursor + rows) * FilesPerRow(s.LabelSize) < ctx.catalogue.FileCount;
        if (!filesLeft || number >= MostContinuationLabels) return;
        cursor += rows;
    }
}

}  // namespace tabry
