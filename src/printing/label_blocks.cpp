#include "printing/label_blocks.h"

#include <algorithm>
#include <cstdio>

#include "foundation/context.h"
#include "printing/primitives.h"
#include "printing/summary_line.h"

namespace tabry {

namespace {

constexpr int MostContinuationLabels = 5;

// Note lines are indented by two spaces and end two characters before the label's edge.
constexpr std::string_view NoteIndent = "  ";
constexpr int NoteMargin = 4;
// The separator of label type 2, which has no file rows after its notes.
constexpr std::string_view BlankSeparator = " ";

// The two wider labels have room for the date on the title line.
bool DateOnTitleLine(const ProgramState& s) {
    return s.settings.PrintDate && s.menu.LabelSize >= LabelSize::In40x15;
}
bool DateOnSummaryLine(const ProgramState& s) {
    return s.settings.PrintDate && s.menu.LabelSize <= LabelSize::In35x15;
}

// Whether a separator line follows the notes: on the smallest label only before files of type
// 4; on the others for every type that prints notes.
bool HasSeparator(LabelSize size, LabelType type) {
    if (size == LabelSize::In35x10) return type == LabelType::NotesFiles;
    return type == LabelType::LogoNotesFiles || type == LabelType::LogoNotes ||
           type == LabelType::NotesFiles || type == LabelType::OnlyNotes;
}

std::string Cut(std::string_view text, int width) {
    return std::string(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
}

constexpr char Tab = '\t';
constexpr char Delete = '\x7F';
constexpr char StandIn = '_';

// Text that came from a disk or was typed, as the printer gets it: control bytes other than
// TAB, and DEL, become '_', so that a disk's notes or volume label cannot send printer commands.
// The logo file is the user's own and goes out as it stands.
std::string Printable(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != Tab) || c == Delete) c = StandIn;
    }
    return text;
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
    return std::string(static_cast<std::size_t>(ctx.state.menu.LabelWidth),
                       ctx.state.settings.HorizontalRule);
}

void PrintTitleLine(Context& ctx) {
    const ProgramState& s = ctx.state;
    CancelScript(ctx);
    BeginTitle(ctx);
    SendToPrinter(ctx, Printable(s.label.LabelTitle));
    EndTitle(ctx);
    PrintLine(ctx, DateOnTitleLine(s) ? DateText(ctx.platform.system.Today()) : "");
}

void PrintSummaryLine(Context& ctx) {
    const ProgramState& s = ctx.state;
    const DiskCatalogue& c = ctx.catalogue;
    std::string line =
        FormatSummary(ctx.tables.SummaryFormat(s.menu.LabelSize),
                      {Count(c.DirCount), Count(c.FileCount), c.TotalBytes, c.FreeBytes});
    if (DateOnSummaryLine(s)) line += DateText(ctx.platform.system.Today());
    PrintLine(ctx, line);
}

void PrintLogo(Context& ctx) {
    const ProgramState& s = ctx.state;
    if (s.menu.LogoSpan <= 0) return;
    const int first = LogoFirstLine(s.menu.LabelSize);
    const int last = std::min(first + s.menu.LogoSpan, LogoLineTotal);
    for (int k = first; k <= last; ++k) PrintLine(ctx, Cut(ctx.logoLines[k], s.menu.LabelWidth));
}

void PrintNotes(Context& ctx) {
    const ProgramState& s = ctx.state;
    const int count = std::min(s.menu.NoteLineCount, NoteLineTotal);
    for (int k = 1; k <= count; ++k) {
        PrintLine(ctx, std::string(NoteIndent) + Printable(Cut(ctx.catalogue.NoteLines[k],
                                                               s.menu.LabelWidth - NoteMargin)));
    }
    if (!HasSeparator(s.menu.LabelSize, s.menu.LabelType)) return;
    PrintLine(ctx, s.menu.LabelType == LabelType::LogoNotes ? std::string(BlankSeparator)
                                                            : RuleLine(ctx));
}

void PrintFileRows(Context& ctx) {
    const int count = std::min(ctx.state.menu.FileRowCount, FileLineCount);
    for (int k = 1; k <= count; ++k)
        PrintLine(ctx, Cut(ctx.catalogue.FileLines[k], ctx.state.menu.LabelWidth));
}

void PrintContinuationLabels(Context& ctx) {
    const ProgramState& s = ctx.state;
    const int rows = RowsPerContinuationLabel(s.settings.PrinterModel, s.menu.LabelSize);
    const int labels = ContinuationLabelCount(ctx);
    for (int number = 1, cursor = s.menu.FileRowCount; number <= labels; ++number, cursor += rows) {
        PrintLine(ctx, ctx.tables.Code(PrinterCode::Spacing8));
        SetBodyMode(ctx);
        for (int k = cursor + 1; k <= cursor + rows; ++k) {
            PrintLine(ctx,
                      k <= FileLineCount ? Cut(ctx.catalogue.FileLines[k], s.menu.LabelWidth) : "");
        }
        PrintLine(ctx, ctx.tables.Code(PrinterCode::FormFeed));
    }
}

int ContinuationLabelCount(const Context& ctx) {
    const ProgramState& s = ctx.state;
    const int rows = RowsPerContinuationLabel(s.settings.PrinterModel, s.menu.LabelSize);
    const int perRow = FilesPerRow(s.menu.LabelSize);
    int labels = 1;
    while (labels < MostContinuationLabels &&
           (s.menu.FileRowCount + labels * rows) * perRow < ctx.catalogue.FileCount)
        ++labels;
    return labels;
}

int FilesLeftOff(const Context& ctx) {
    const ProgramState& s = ctx.state;
    const DiskCatalogue& c = ctx.catalogue;
    if (!s.print.ContinuationLabels) return 0;
    const int lines = s.menu.FileRowCount +
                      ContinuationLabelCount(ctx) *
                          RowsPerContinuationLabel(s.settings.PrinterModel, s.menu.LabelSize);
    const int columns = FilesPerRow(s.menu.LabelSize);
    const int listed = std::clamp(std::min(c.FileCount, static_cast<int>(c.FileNames.size())), 0,
                                  MaxCatalogueFiles);
    int printed = 0;
    if (s.settings.StackFiles) {
        // Column j holds the files (j - 1) * rows + 1 onwards, `rows` of them at most.
        const int rows = (listed + columns - 1) / columns;
        for (int j = 1; j <= columns; ++j)
            printed += std::clamp(listed - (j - 1) * rows, 0, std::min(rows, lines));
    } else {
        printed = std::min(listed, lines * columns);
    }
    return std::max(c.FileCount - printed, 0);
}

}  // namespace tabry
