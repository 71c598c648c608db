#pragma once
// The order and the column layout of the file names: the kit's string sort, the 13-character
// name slots, and the 250 label lines of four columns (five on the widest label), stacked down
// the columns or run across the lines.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/disk_catalogue.h"
#include "foundation/menu_choices.h"

namespace tabry {

struct ProgramState;

// What the layout depends on: the label the lines are for and the settings in force at the scan.
struct FileListChoices {
    LabelSize labelSize = LabelSize::In35x15;
    int labelWidth = 57;
    char verticalRule = '\xB3';
    bool sortFiles = true;
    bool stackFiles = true;
};
// The choices of the program's state.
FileListChoices FileListChoicesOf(const ProgramState& s);

// Sorts strings[first] .. strings[first + lastOffset] in place, ascending by unsigned byte
// values, a prefix before the longer text. Offsets beyond the list are ignored.
void Sort(std::vector<std::string>& strings, std::size_t first, std::size_t lastOffset);

inline constexpr int NameSlotWidth = 13;
// The slot of a file name: NAME padded to 8, dot, EXT padded to 3, a space; a name without a
// dot padded to 13.
std::string NameSlot(std::string_view name);

// The names the catalogue holds, at most 750 even when more files were counted.
int ListedFileCount(const DiskCatalogue& catalogue);

struct FileLayout {
    int columns = 4;
    int rows = 0;  // lines that carry names when stacked
    // The slots of files 1, 2, ... one after another, NameSlotWidth characters each.
    std::string slots;
    int SlotCount() const { return static_cast<int>(slots.size()) / NameSlotWidth; }
};

// The stages of the arrangement, in the order the scan reports them.
void SortFileNames(DiskCatalogue& catalogue);
FileLayout CountFileRows(const DiskCatalogue& catalogue, LabelSize labelSize);
void BuildNameSlots(const DiskCatalogue& catalogue, FileLayout& layout);
void BuildFileLines(DiskCatalogue& catalogue, const FileLayout& layout,
                    const FileListChoices& choices);
// All of them: sorts when sortFiles is on, then lays out all 250 FileLines.
void ArrangeFileList(DiskCatalogue& catalogue, const FileListChoices& choices);

}  // namespace tabry
