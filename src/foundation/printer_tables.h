#pragma once
// The printer parameter tables: the summary-line pictures, the label geometry and the capacity
// of every label for each printer model, size and type. Vertical distances are in line-spacing
// units: 1/216 inch on FX printers, 1/180 inch on LQ printers.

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

// Capacity tables by TableRow 1..8 and LabelType 1..6, stored from index 0 (read them with
// Capacity). Rows 1..4 are FX sizes 1..4, rows 5..8 LQ sizes 1..4.
inline constexpr int TableRowCount = 8;
using CapacityTable = std::array<std::array<int, PrintedLabelTypeCount>, TableRowCount>;

// LogoSpan: 0 no logo; s > 0 prints s + 1 logo lines.
inline constexpr CapacityTable LogoTableData = {{
    {6, 6, 6, 0, 0, 0},
    {7, 7, 7, 0, 0, 0},
    {7, 7, 7, 0, 0, 0},
    {7, 7, 7, 0, 0, 0},
    {5, 5, 5, 0, 0, 0},
    {5, 5, 5, 0, 0, 0},
    {5, 5, 5, 0, 0, 0},
    {5, 5, 5, 0, 0, 0},
}};

// NoteLineCount.
inline constexpr CapacityTable NoteTableData = {{
    {2, 2, 0, 3, 0, 6},
    {3, 6, 0, 4, 0, 7},
    {3, 6, 0, 4, 0, 7},
    {3, 6, 0, 4, 0, 7},
    {1, 1, 0, 2, 0, 5},
    {2, 5, 0, 3, 0, 7},
    {2, 5, 0, 3, 0, 7},
    {2, 5, 0, 3, 0, 7},
}};

// FileRowCount.
inline constexpr CapacityTable FileRowTableData = {{
    {0, 0, 2, 3, 7, 0},
    {3, 0, 7, 8, 13, 0},
    {3, 0, 7, 8, 13, 0},
    {3, 0, 7, 8, 13, 0},
    {0, 0, 1, 2, 5, 0},
    {3, 0, 5, 6, 10, 0},
    {3, 0, 5, 6, 10, 0},
    {3, 0, 5, 6, 10, 0},
}};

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
    const bool small = size == LabelSize::In35x10;
    if (model == PrinterModel::Fx) return small ? 10 : 16;
    return small ? 8 : 13;
}
constexpr int TableRowOf(PrinterModel model, LabelSize size) {
    return 4 * (static_cast<int>(model) - 1) + Number(size);
}

}  // namespace tabry
