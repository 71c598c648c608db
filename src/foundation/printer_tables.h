#pragma once
// The printer parameter tables: the summary-line pictures, the label geometry and the capacity
// of every label for each printer model, size and type. Vertical
// distances are in line-spacing units: 1/216 inch on FX printers, 1/180 inch on LQ printers.

#include <array>
#include <string_view>

#include "escp/printer_model.h"

namespace tabry {

// The summary-line pictures by label size (index 0 unused); sizes 1 and 2 share one. The fields
// take DirCount, FileCount, TotalBytes and FreeBytes in that order.
inline constexpr std::array<std::string_view, 5> SummaryFormatTexts = {
    "",
    "Dir ## Fils###  Bytes#,###,### Free:#,###,###  ",
    "Dir ## Fils###  Bytes#,###,### Free:#,###,###  ",
    "Dirs: ##  Files: ###         Bytes: #,###,### Total #,###,### Free",
    "Dirs: ##  Files: ###                       Bytes: #,###,### Total #,###,### Free",
};

// Capacity tables, [TableRow 1..8][LabelType 1..6]; row and column 0 unused. Rows 1..4 are FX
// sizes 1..4, rows 5..8 LQ sizes 1..4.
using CapacityTable = std::array<std::array<int, 7>, 9>;

// LogoSpan: 0 no logo; s > 0 prints s + 1 logo lines.
inline constexpr CapacityTable LogoTableData = {{
    {},
    {0, 6, 6, 6, 0, 0, 0},
    {0, 7, 7, 7, 0, 0, 0},
    {0, 7, 7, 7, 0, 0, 0},
    {0, 7, 7, 7, 0, 0, 0},
    {0, 5, 5, 5, 0, 0, 0},
    {0, 5, 5, 5, 0, 0, 0},
    {0, 5, 5, 5, 0, 0, 0},
    {0, 5, 5, 5, 0, 0, 0},
}};

// NoteLineCount.
inline constexpr CapacityTable NoteTableData = {{
    {},
    {0, 2, 2, 0, 3, 0, 6},
    {0, 3, 6, 0, 4, 0, 7},
    {0, 3, 6, 0, 4, 0, 7},
    {0, 3, 6, 0, 4, 0, 7},
    {0, 1, 1, 0, 2, 0, 5},
    {0, 2, 5, 0, 3, 0, 7},
    {0, 2, 5, 0, 3, 0, 7},
    {0, 2, 5, 0, 3, 0, 7},
}};

// FileRowCount.
inline constexpr CapacityTable FileRowTableData = {{
    {},
    {0, 0, 0, 2, 3, 7, 0},
    {0, 3, 0, 7, 8, 13, 0},
    {0, 3, 0, 7, 8, 13, 0},
    {0, 3, 0, 7, 8, 13, 0},
    {0, 0, 0, 1, 2, 5, 0},
    {0, 3, 0, 5, 6, 10, 0},
    {0, 3, 0, 5, 6, 10, 0},
    {0, 3, 0, 5, 6, 10, 0},
}};

// Label geometry by size 1..4.
constexpr int FilesPerRow(int size) {
    return size == 4 ? 5 : 4;
}
constexpr int TitlePad(int size) {
    return size == 3 ? 1 : size == 4 ? 8 : 2;
}
constexpr int LogoFirstLine(int size) {
    return 10 * (size - 1) + 1;
}
constexpr int LabelWidthOf(int size) {
    return size == 3 ? 66 : size == 4 ? 80 : 57;
}
constexpr int PageLengthOf(int size) {
    return size == 1 ? 8 : 12;
}
constexpr int RowsPerContinuationLabel(PrinterModel model, int size) {
    if (model == PrinterModel::Fx) return size == 1 ? 10 : 16;
    return size == 1 ? 8 : 13;
}
constexpr int TableRowOf(PrinterModel model, int size) {
    return 4 * (static_cast<int>(model) - 1) + size;
}

}  // namespace tabry
