#pragma once
// The printer parameter tables: the summary-line pictures, the label geometry and the capacity
// of every label for each printer model, size and type, gathered from the family table.
// Vertical distances are in the family's line-spacing units.

#include <array>
#include <cstddef>
#include <string_view>

#include "escp/printer_model.h"
#include "foundation/menu_choices.h"

namespace tabry {

// The summary-line pictures by label size (sizes 1 and 2 share one). The fields take DirCount,
// FileCount, TotalBytes and FreeBytes in that order.
inline constexpr std::array<std::string_view, LabelSizeCount> SummaryFormatTexts = {
    "Dir ## Fils###  Bytes#,###,### Free:#,###,###  ",
    "Dir ## Fils###  Bytes#,###,### Free:#,###,###  ",
    "Dirs: ##  Files: ###         Bytes: #,###,### Total #,###,### Free",
    "Dirs: ##  Files: ###                       Bytes: #,###,### Total #,###,### Free",
};

// Capacity tables by TableRow and LabelType 1..6, stored from index 0 (read them with
// Capacity): the rows of each printer family (escp/printer_model.h) in turn, a row for each
// label size, so rows 1..4 are FX sizes 1..4 and rows 5..8 LQ sizes 1..4.
static_assert(CapacitySizes == LabelSizeCount && CapacityTypes == PrintedLabelTypeCount);
inline constexpr int TableRowCount = LabelSizeCount * static_cast<int>(PrinterFamilies.size());
using CapacityTable = std::array<std::array<int, PrintedLabelTypeCount>, TableRowCount>;

// One capacity of every family, as one table.
constexpr CapacityTable CapacityOfFamilies(FamilyCapacity PrinterFamily::*capacity) {
    CapacityTable table{};
    std::size_t row = 0;
    for (const PrinterFamily& family : PrinterFamilies) {
        for (const auto& sizeRow : family.*capacity) table[row++] = sizeRow;
    }
    return table;
}

inline constexpr CapacityTable LogoTableData = CapacityOfFamilies(&PrinterFamily::logoSpans);
inline constexpr CapacityTable NoteTableData = CapacityOfFamilies(&PrinterFamily::noteLines);
inline constexpr CapacityTable FileRowTableData = CapacityOfFamilies(&PrinterFamily::fileRows);

// Entry n of a table that the program numbers from 1, stored from index 0; an n outside the
// table gives an empty entry. Every numbered table is read through this.
template <typename T, std::size_t N>
constexpr T NumberedEntry(const std::array<T, N>& table, int n) {
    if (n < 1 || n > static_cast<int>(N)) return T{};
    return table[static_cast<std::size_t>(n - 1)];
}

// A capacity table's value for a table row and label type; 0 for View Files.
constexpr int Capacity(const CapacityTable& table, int tableRow, LabelType type) {
    return NumberedEntry(NumberedEntry(table, tableRow), Number(type));
}

// Label geometry by size.
constexpr int FilesPerRow(LabelSize size) {
    return size == LabelSize::In50x15 ? 5 : 4;
}
constexpr int TitlePad(LabelSize size) {
    return size == LabelSize::In40x15 ? 1 : size == LabelSize::In50x15 ? 8 : 2;
}
// The first of the size's block of ten items in the logo file.
constexpr int LogoFirstLine(LabelSize size) {
    return 10 * (Number(size) - 1) + 1;
}
constexpr int LabelWidthOf(LabelSize size) {
    return size == LabelSize::In40x15 ? 66 : size == LabelSize::In50x15 ? 80 : 57;
}
constexpr int PageLengthOf(LabelSize size) {
    return size == LabelSize::In35x10 ? 8 : 12;
}
constexpr int RowsPerContinuationLabel(PrinterModel model, LabelSize size) {
    return NumberedEntry(FamilyOf(model).continuationRows, Number(size));
}
constexpr int TableRowOf(PrinterModel model, LabelSize size) {
    return LabelSizeCount * static_cast<int>(FamilyIndex(model)) + Number(size);
}

}  // namespace tabry
