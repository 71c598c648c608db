/*
 * Puts the mark into the names of damaged files, in the catalogue itself. Files are matched by
 * name alone, without their directory. The label's rows, slots and lines are then worked out again
 * from the changed names.
 */
#include "app/damage_marks.h"

#include <algorithm>
#include <map>

namespace tabry {

namespace {

constexpr char Mark = '!';
constexpr std::size_t BaseWidth = 8;
constexpr std::size_t ExtWidth = 3;

}  // namespace

std::string MarkedName(std::string_view name) {
    // Without a dot, npos is cut to the name's length.
    const std::size_t dot = std::min(name.find('.'), name.size());
    std::string slot(name.substr(0, std::min(dot, BaseWidth)));
    slot.resize(BaseWidth, ' ');
    slot += Mark;
    if (dot < name.size()) slot += name.substr(dot + 1, ExtWidth);
    // Without a dot, the name fills its slot from the start as it stands (no dot to split at).
    return slot;
}

void MarkDamagedFiles(DiskCatalogue& catalogue, const FileListChoices& choices,
                      const DiskHealth& health) {
    if (health.files.empty()) return;
    // How many are still to be marked under each name: with two damaged among three listed alike,
    // the third finds 0 and stays as it is.
    std::map<std::string, int> left;
    for (const DamagedFile& f : health.files) ++left[f.name];
    auto& names = catalogue.fileNames;
    const auto listed = static_cast<std::size_t>(ListedFileCount(catalogue));
    for (std::size_t i = 0; i < listed && i < names.size(); ++i) {
        const auto it = left.find(names[i]);
        if (it == left.end() || it->second == 0) continue;
        --it->second;
        names[i] = MarkedName(names[i]);
    }
    FileLayout layout = CountFileRows(catalogue, choices.labelSize);
    BuildNameSlots(catalogue, layout);
    BuildFileLines(catalogue, layout, choices);
}

}  // namespace tabry
