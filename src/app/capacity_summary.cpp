#include "app/capacity_summary.h"

namespace tabry {

namespace {
// A number as the program shows it in texts: decimal with one leading space.
std::string Num(int n) {
    return " " + std::to_string(n);
}
}  // namespace

std::string BuildCapacitySummary(int labelType, int labelSize, int noteLines, int maxFiles) {
    const std::string b = Num(noteLines);
    const std::string m = Num(maxFiles);
    switch (labelType) {
        case 1:
            if (labelSize == 1) return "Printing Logo +" + b + " lines of Notes";
            return "Printing Logo +" + b + " lines of Notes +" + m + " files (max)";
        case 2:
            return "Printing Large Logo +" + b + " lines of Notes (max)";
        case 3:
            return "Printing Logo +" + m + " files (max)";
        case 4:
            return "Printing" + b + " lines of Notes +" + m + " files (max)";
        case 5:
            return "Printing" + m + " files (max)";
        case 6:
            return "Printing Notes only";
        default:
            return {};
    }
}

}  // namespace tabry
