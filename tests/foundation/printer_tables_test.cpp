#include "foundation/printer_tables.h"

#include <gtest/gtest.h>

namespace tabry {
namespace {

// Every label must fit its height in line-spacing units: a header of 84, 12 per logo line and
// 18 per note line, separator and file row.
TEST(PrinterTables, EveryLabelFitsItsHeight) {
    for (const PrinterModel model : {PrinterModel::Fx, PrinterModel::Lq}) {
        const int unitsPerInch = model == PrinterModel::Fx ? 216 : 180;
        for (int size = 1; size <= 4; ++size) {
            const int height = size == 1 ? unitsPerInch : unitsPerInch * 3 / 2;
            const int row = TableRowOf(model, size);
            for (int type = 1; type <= 6; ++type) {
                SCOPED_TRACE(testing::Message() << "row " << row << " type " << type);
                const int logo = LogoTableData[row][type];
                const bool separator = size == 1 ? type == 4 : type != 3 && type != 5;
                const int used = 84 + (logo > 0 ? (logo + 1) * 12 : 0) +
                                 18 * NoteTableData[row][type] + (separator ? 18 : 0) +
                                 18 * FileRowTableData[row][type];
                EXPECT_LE(used, height);
            }
            EXPECT_LE(26 + 18 * RowsPerContinuationLabel(model, size), height);
        }
    }
}

TEST(PrinterTables, WorkedGeometry) {
    EXPECT_EQ(FileRowTableData[4][5] * FilesPerRow(4), 65);
    EXPECT_EQ(FileRowTableData[1][5] * FilesPerRow(1), 28);
    EXPECT_EQ(SummaryFormatTexts[1].size() + 10, static_cast<std::size_t>(LabelWidthOf(1)));
    EXPECT_EQ(SummaryFormatTexts[3].size(), static_cast<std::size_t>(LabelWidthOf(3)));
    EXPECT_EQ(SummaryFormatTexts[4].size(), static_cast<std::size_t>(LabelWidthOf(4)));
}

}  // namespace
}  // namespace tabry
