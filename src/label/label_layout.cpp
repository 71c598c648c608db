/*
 * Builds the text of a label from a catalogue and the choices in force, without sending anything
 * to a printer. The title line is composed first and handed to ComposeLabel, which masks it,
 * decides where the date goes and collects the logo, notes, separator and file rows. File lines
 * are numbered from 1: the label takes the first fileRowCount of them and the continuation labels
 * carry on from there. ContinuationLabelCount serves both the composing and FilesLeftOff, so the
 * labels made and the files reported missing rest on the same count. The functions keep no state
 * between calls.
 */
#include "label/label_layout.h"

#include <algorithm>
#include <cstdio>

#include "foundation/printer_tables.h"
#include "label/summary_line.h"

namespace tabry {

namespace {

constexpr int MostContinuationLabels = 5;
constexpr std::size_t NoDateWidth = 6;
// Both markers are three characters, so master and copy title lines have equal length.
constexpr std::string_view MasterMarker = " M ";
constexpr std::string_view CopyMarker = " * ";

// Note lines are indented by two spaces and end two characters before the label's edge.
constexpr std::string_view NoteIndent = "  ";
constexpr int NoteMargin = 4;
// The separator of label type 2, which has no file rows after its notes.
constexpr std::string_view BlankSeparator = " ";

constexpr char Tab = '\t';
constexpr char Delete = '\x7F';
constexpr char StandIn = '_';

// The two wider labels have room for the date on the title line.
bool DateOnTitleLine(LabelSize size) {
    // This relies on the order of the LabelSize enumerators: a new size must stand on the correct
    // side of In40x15.
    return size >= LabelSize::In40x15;
}

// Whether a separator line follows the notes: on the smallest label only before files of type
// 4; on the others for every type that prints notes.
bool HasSeparator(LabelSize size, LabelType type) {
    if (size == LabelSize::In35x10) return type == LabelType::NotesFiles;
    return type == LabelType::LogoNotesFiles || type == LabelType::LogoNotes ||
           type == LabelType::NotesFiles || type == LabelType::OnlyNotes;
}

// A negative width gives empty text; cast unclamped, it would become a huge count and keep
// everything. Shorter text is not padded.
std::string Cut(std::string_view text, int width) {
    return std::string(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
}

std::string Printable(std::string text) {
    for (char& c : text) {
        // Compared as a signed char, a byte such as 0xC4 would be negative, fall below 0x20 and be
        // replaced.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != Tab) || c == Delete) c = StandIn;
    }
    return text;
}

// Without the clamp a negative count would wrap to an enormous unsigned number in the summary.
std::uint64_t Count(int n) {
    return static_cast<std::uint64_t>(std::max(n, 0));
}

std::vector<std::string> LogoBlock(const LogoLines& logo, const LabelChoices& c) {
    std::vector<std::string> lines;
    if (c.logoSpan <= 0) return lines;
    const int first = LogoFirstLine(c.labelSize);
    // Both ends are included, so a span of 5 gives six lines unless LogoLineTotal comes first.
    const int last = std::min(first + c.logoSpan, LogoLineTotal);
    for (int k = first; k <= last; ++k) lines.push_back(Cut(logo[k], c.labelWidth));
    return lines;
}

std::vector<std::string> NoteBlock(const DiskCatalogue& catalogue, const LabelChoices& c) {
    std::vector<std::string> lines;
    const int count = std::min(c.noteLineCount, NoteLineTotal);
    for (int k = 1; k <= count; ++k) {
        // At a width of 57 the note keeps 53 characters, and the indent brings the line to 55.
        lines.push_back(std::string(NoteIndent) +
                        Printable(Cut(catalogue.noteLines[k], c.labelWidth - NoteMargin)));
    }
    return lines;
}

// Past the last file line the result is an empty line, so a continuation label keeps its full
// number of rows.
std::string FileLine(const DiskCatalogue& catalogue, int k, int width) {
    return k <= FileLineCount ? Cut(catalogue.fileLines[k], width) : "";
}

std::vector<std::vector<std::string>> ContinuationBlocks(const DiskCatalogue& catalogue,
                                                         const LabelChoices& c) {
    std::vector<std::vector<std::string>> labels;
    if (!c.continuationLabels) return labels;
    const int rows = RowsPerContinuationLabel(c.printerModel, c.labelSize);
    const int count = ContinuationLabelCount(c, catalogue.fileCount);
    for (int number = 1, cursor = c.fileRowCount; number <= count; ++number, cursor += rows) {
        std::vector<std::string>& lines = labels.emplace_back();
        for (int k = cursor + 1; k <= cursor + rows; ++k)
            lines.push_back(FileLine(catalogue, k, c.labelWidth));
    }
    return labels;
}

}  // namespace

LabelChoices LabelChoicesOf(const ProgramState& s) {
    // The values are matched to the LabelChoices fields by position; two swapped fields of the
    // same type would still compile.
    return {s.settings.printerModel,   s.menu.labelSize,          s.menu.labelType,
            s.menu.labelWidth,         s.menu.logoSpan,           s.menu.noteLineCount,
            s.menu.fileRowCount,       s.settings.printDate,      s.settings.stackFiles,
            s.settings.horizontalRule, s.print.continuationLabels};
}

std::string FittedTo(std::string_view text, std::size_t width) {
    std::string fitted(text.substr(0, width));
    fitted.resize(width, ' ');
    return fitted;
}

std::string ComposeTitleLine(std::string_view title, std::string_view libraryCode,
                             const LabelChoices& choices, bool master) {
    std::string line = FittedTo(title, TitleWidth);
    line.append(static_cast<std::size_t>(TitlePad(choices.labelSize)), ' ');
    // The line is 27 characters plus the pad, and 6 more when these blanks go in.
    if (!choices.printDate && DateOnTitleLine(choices.labelSize)) line.append(NoDateWidth, ' ');
    line += FittedTo(libraryCode, CodeWidth);
    line += master ? MasterMarker : CopyMarker;
    return line;
}

std::string TitleLineOf(const ProgramState& s, bool master) {
    return ComposeTitleLine(s.label.labelTitle, s.label.libraryCode, LabelChoicesOf(s), master);
}

std::string DateText(const Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
    return text;
}

ComposedLabel ComposeLabel(const LabelSources& sources, const LabelChoices& c,
                           std::string_view titleLine) {
    const DiskCatalogue& catalogue = sources.catalogue;
    ComposedLabel label;
    // Masking the whole line here covers the typed title and the library code together.
    label.titleLine = Printable(std::string(titleLine));
    const bool dated = c.printDate;
    if (dated && DateOnTitleLine(c.labelSize)) label.titleDate = DateText(sources.today);
    label.rule.assign(static_cast<std::size_t>(std::max(c.labelWidth, 0)), c.horizontalRule);
    label.summaryLine =
        FormatSummary(sources.summaryFormat, {Count(catalogue.dirCount), Count(catalogue.fileCount),
                                              catalogue.totalBytes, catalogue.freeBytes});
    // The date is joined on directly, so any gap before it must come from the summary format.
    if (dated && !DateOnTitleLine(c.labelSize)) label.summaryLine += DateText(sources.today);
    label.logo = LogoBlock(sources.logo, c);
    label.notes = NoteBlock(catalogue, c);
    // An unset separator prints no line at all, whereas the blank one still takes up a line.
    if (HasSeparator(c.labelSize, c.labelType))
        label.separator =
            c.labelType == LabelType::LogoNotes ? std::string(BlankSeparator) : label.rule;
    const int rows = std::min(c.fileRowCount, FileLineCount);
    label.fileRows.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (int k = 1; k <= rows; ++k) label.fileRows.push_back(FileLine(catalogue, k, c.labelWidth));
    label.continuationLabels = ContinuationBlocks(catalogue, c);
    return label;
}

int ContinuationLabelCount(const LabelChoices& c, int fileCount) {
    const int rows = RowsPerContinuationLabel(c.printerModel, c.labelSize);
    const int perRow = FilesPerRow(c.labelSize);
    int labels = 1;
    // The count starts at one even when every file already fits. With 20 label rows, 30 per
    // continuation, 4 files per row and 400 files, the capacities 200 and 320 are too small and
    // 440 is enough, giving three labels.
    while (labels < MostContinuationLabels && (c.fileRowCount + labels * rows) * perRow < fileCount)
        ++labels;
    return labels;
}

int FilesLeftOff(const LabelChoices& c, const DiskCatalogue& catalogue) {
    if (!c.continuationLabels) return 0;
    const int lines = c.fileRowCount + ContinuationLabelCount(c, catalogue.fileCount) *
                                           RowsPerContinuationLabel(c.printerModel, c.labelSize);
    const int columns = FilesPerRow(c.labelSize);
    // Only names actually held can be printed, so the counted total is not used alone.
    const int listed =
        std::clamp(std::min(catalogue.fileCount, static_cast<int>(catalogue.fileNames.size())), 0,
                   MaxCatalogueFiles);
    int printed = 0;
    if (c.stackFiles) {
        // Column j holds the files (j - 1) * rows + 1 onwards, `rows` of them at most.
        const int rows = (listed + columns - 1) / columns;
        // For 10 files in 4 columns, rows is 3 and the columns hold 3, 3, 3 and 1. If only 2 lines
        // are available they print 2, 2, 2 and 1, leaving 3 files off. The lower bound of 0 covers
        // columns that start past the last file.
        for (int j = 1; j <= columns; ++j)
            printed += std::clamp(listed - (j - 1) * rows, 0, std::min(rows, lines));
    } else {
        printed = std::min(listed, lines * columns);
    }
    // Subtracting from the counted total includes unlisted files: 800 counted with 750 printed
    // gives 50.
    return std::max(catalogue.fileCount - printed, 0);
}

}  // namespace tabry
