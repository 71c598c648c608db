/*
 * Checks the printer tables by arithmetic: what each label type may hold must fit the label's
 * height, and chosen entries must match the label widths and file counts.
 */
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
            // Size 1 is one inch high and the others one and a half: 216 or 324 units on Fx, 180
            // or 270 on Lq.
            const int height = size == 1 ? unitsPerInch : unitsPerInch * 3 / 2;
            const int row = TableRowOf(model, LabelSizeOf(size));
            for (int type = 1; type <= 6; ++type) {
                SCOPED_TRACE(testing::Message() << "row " << row << " type " << type);
                const LabelType t = LabelTypeOf(type);
                const int logo = Capacity(LogoTableData, row, t);
                // On size 1 only type 4 has a separator; on the larger sizes every type but 3 and
                // 5 has one.
                const bool separator = size == 1 ? type == 4 : type != 3 && type != 5;
                // A logo costs one line more than its capacity, so 5 lines would take 72 units;
                // with no logo that extra line goes too.
                const int used = 84 + (logo > 0 ? (logo + 1) * 12 : 0) +
                                 18 * Capacity(NoteTableData, row, t) + (separator ? 18 : 0) +
                                 18 * Capacity(FileRowTableData, row, t);
                EXPECT_LE(used, height);
            }
            // Continuation labels have a smaller header of 26 units, which leaves room for at most
            // 10 rows on a 216-unit label.
            EXPECT_LE(26 + 18 * RowsPerContinuationLabel(model, LabelSizeOf(size)), height);
        }
    }
}

TEST(PrinterTables, WorkedGeometry) {
    const LabelSize narrow = LabelSize::In35x10, medium = LabelSize::In40x15;
    const LabelSize wide = LabelSize::In50x15;
    EXPECT_EQ(Capacity(FileRowTableData, 4, LabelType::OnlyFiles) * FilesPerRow(wide), 65);
    EXPECT_EQ(Capacity(FileRowTableData, 1, LabelType::OnlyFiles) * FilesPerRow(narrow), 28);
    // This entry is ten characters short of the label's width, while the two below fill theirs
    // exactly.
    EXPECT_EQ(NumberedEntry(SummaryFormatTexts, 1).size() + 10,
              static_cast<std::size_t>(LabelWidthOf(narrow)));
    EXPECT_EQ(NumberedEntry(SummaryFormatTexts, 3).size(),
              static_cast<std::size_t>(LabelWidthOf(medium)));
    EXPECT_EQ(NumberedEntry(SummaryFormatTexts, 4).size(),
              static_cast<std::size_t>(LabelWidthOf(wide)));
    EXPECT_EQ(Capacity(FileRowTableData, 4, LabelType::ViewFiles), 0);
}

}  // namespace
}  // namespace tabry
