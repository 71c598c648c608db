/*
 * Builds one line of text that tells what a label can hold, by a switch in which each label type
 * names just the parts it prints.
 */
#include "app/capacity_summary.h"

namespace tabry {

namespace {
// A number as the program shows it in texts: decimal with one leading space.
std::string Num(int n) {
    return " " + std::to_string(n);
}
}  // namespace

std::string BuildCapacitySummary(LabelType labelType, LabelSize labelSize, int noteLines,
                                 int maxFiles) {
    // Num supplies the space before each figure, so the text in front of it ends without one: 5
    // note lines make "Printing Logo +" and " 5" into "Printing Logo + 5".
    const std::string b = Num(noteLines);
    const std::string m = Num(maxFiles);
    switch (labelType) {
        case LabelType::LogoNotesFiles:
            // At this size the file count is left out, whatever maxFiles holds.
            if (labelSize == LabelSize::In35x10) return "Printing Logo +" + b + " lines of Notes";
            return "Printing Logo +" + b + " lines of Notes +" + m + " files (max)";
        case LabelType::LogoNotes:
            return "Printing Large Logo +" + b + " lines of Notes (max)";
        case LabelType::LogoFiles:
            return "Printing Logo +" + m + " files (max)";
        case LabelType::NotesFiles:
            return "Printing" + b + " lines of Notes +" + m + " files (max)";
        case LabelType::OnlyFiles:
            return "Printing" + m + " files (max)";
        case LabelType::OnlyNotes:
            return "Printing Notes only";
        // These two give an empty string. There is no default case, so a label type added without
        // a case of its own would end there too.
        case LabelType::None:
        case LabelType::ViewFiles:
            break;
    }
    return {};
}

}  // namespace tabry
