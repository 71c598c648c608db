#pragma once
// A label composed from the disk's catalogue and the choices made for it, as a value: the title
// line, the summary line between two rules, the logo, the notes, the file rows and the
// continuation labels that carry the rest of the file list. Text that came from a disk or was
// typed (notes, title, library code, file names) has its control bytes other than TAB, and DEL,
// made '_', so that a disk cannot send printer commands; the logo is the user's own and stays.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/disk_catalogue.h"
#include "foundation/program_state.h"
#include "platform/platform.h"

namespace tabry {

inline constexpr std::size_t TitleWidth = 18;
inline constexpr std::size_t CodeWidth = 6;

// What a label holds and how it is laid out: the menu choices, the capacities the tables give
// for them and the settings in force.
struct LabelChoices {
    PrinterModel printerModel = PrinterModel::Fx;
    LabelSize labelSize = LabelSize::In35x15;
    LabelType labelType = LabelType::LogoNotesFiles;
    int labelWidth = 57;
    int logoSpan = 0;
    int noteLineCount = 0;
    int fileRowCount = 0;
    bool printDate = true;
    bool stackFiles = true;
    char horizontalRule = '\xC4';
    bool continuationLabels = false;
};
LabelChoices LabelChoicesOf(const ProgramState& s);

// The text fitted to exactly `width` characters: cut, or padded with spaces.
std::string FittedTo(std::string_view text, std::size_t width);

// The title line: the typed title fitted to 18, the size's pad, six spaces where the date is
// left off the title line, the library code fitted to 6, and " M " on the master label or " * ".
std::string ComposeTitleLine(std::string_view title, std::string_view libraryCode,
                             const LabelChoices& choices, bool master);
// The same, of the program's state (its typed title and library code).
std::string TitleLineOf(const ProgramState& s, bool master);

// The date as a label prints it: MM-DD-YYYY.
std::string DateText(const Date& date);

struct ComposedLabel {
    std::string titleLine;
    std::string titleDate;  // after the title line on the wider labels; else empty
    std::string rule;
    std::string summaryLine;  // with the date on the narrower labels
    std::vector<std::string> logo;
    std::vector<std::string> notes;  // indented
    std::optional<std::string> separator;
    std::vector<std::string> fileRows;
    // The lines of each continuation label (none unless they were asked for).
    std::vector<std::vector<std::string>> continuationLabels;
};

struct LabelSources {
    const DiskCatalogue& catalogue;
    const LogoLines& logo;
    std::string_view summaryFormat;  // the size's picture of the summary line
    Date today;
};

[[nodiscard]] ComposedLabel ComposeLabel(const LabelSources& sources, const LabelChoices& choices,
                                         std::string_view titleLine);

// How many continuation labels follow each label when they are asked for: one, and more
// while files remain, five at most.
int ContinuationLabelCount(const LabelChoices& choices, int fileCount);
// The files that a label with its continuation labels leaves off: those on the lines after
// the fifth continuation label, and those past the names the catalogue lists. 0 when no
// continuation labels were asked for (the label-count question told how many do not fit).
int FilesLeftOff(const LabelChoices& choices, const DiskCatalogue& catalogue);

}  // namespace tabry
