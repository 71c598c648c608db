/*
 * Checks the label capacity tables against the physical height of a label, then pins their exact
 * values and the geometry derived from them. A printer family and a label size together select a
 * table row, and the label type selects the column; the tests go through the same lookups as
 * callers do. The height test works from the tables' contents, so changing a capacity means both
 * updating the pinned copy and staying within the height.
 */
#include "foundation/printer_tables.h"

#include <gtest/gtest.h>

namespace tabry {
namespace {

// Every label must fit its height in line-spacing units: a header of 84, 12 per logo line and
// 18 per note line, separator and file row.
TEST(PrinterTables, EveryLabelFitsItsHeight) {
    for (const PrinterFamily& family : PrinterFamilies) {
        const PrinterModel model = family.model;
        const int unitsPerInch = family.spacingUnitsPerInch;
        for (int size = 1; size <= 4; ++size) {
            // Size 1 is one inch high and the others one and a half: 216 or 324 units at 216 to
            // the inch, 180 or 270 at 180.
            const int height = size == 1 ? unitsPerInch : unitsPerInch * 3 / 2;
            const int row = TableRowOf(model, LabelSizeOf(size));
            for (int type = 1; type <= 6; ++type) {
                SCOPED_TRACE(testing::Message() << "row " << row << " type " << type);
                const LabelType t = LabelTypeOf(type);
                const int logo = Capacity(LogoTableData, row, t);
                // On size 1 only type 4 has a separator; on the larger sizes types 1, 2, 4 and 6
                // have one.
                const bool separator = size == 1 ? type == 4 : type != 3 && type != 5;
                // A logo costs one line more than its own count, and nothing when the capacity is
                // 0. For example FX size 2, type 1: 84 + 8 * 12 + 18 * 3 + 18 + 18 * 3 = 306 of
                // 324. LQ size 1, type 1: 84 + 6 * 12 + 18 * 1 = 174 of 180, which leaves no room
                // for another note line.
                const int used = 84 + (logo > 0 ? (logo + 1) * 12 : 0) +
                                 18 * Capacity(NoteTableData, row, t) + (separator ? 18 : 0) +
                                 18 * Capacity(FileRowTableData, row, t);
                EXPECT_LE(used, height);
            }
            // A continuation label has a shorter header of 26 and then only rows: FX size 1 gives
            // 26 + 18 * 10 = 206 of 216, LQ size 2 gives 26 + 18 * 13 = 260 of 270.
            EXPECT_LE(26 + 18 * RowsPerContinuationLabel(model, LabelSizeOf(size)), height);
        }
    }
}

// The capacity tables hold the families' rows in turn, FX sizes 1 to 4 then LQ sizes 1 to 4,
// and a table row is found by the family and the size.
TEST(PrinterTables, CapacityTablesHoldTheFamiliesRowsInTurn) {
    // Rows and types count from 1 in the lookups, so the first row here is table row 1 and the
    // first column is type 1. A 0 means that the label type has no such lines.
    const CapacityTable logo = {{{6, 6, 6, 0, 0, 0},
                                 {7, 7, 7, 0, 0, 0},
                                 {7, 7, 7, 0, 0, 0},
                                 {7, 7, 7, 0, 0, 0},
                                 {5, 5, 5, 0, 0, 0},
                                 {5, 5, 5, 0, 0, 0},
                                 {5, 5, 5, 0, 0, 0},
                                 {5, 5, 5, 0, 0, 0}}};
    const CapacityTable notes = {{{2, 2, 0, 3, 0, 6},
                                  {3, 6, 0, 4, 0, 7},
                                  {3, 6, 0, 4, 0, 7},
                                  {3, 6, 0, 4, 0, 7},
                                  {1, 1, 0, 2, 0, 5},
                                  {2, 5, 0, 3, 0, 7},
                                  {2, 5, 0, 3, 0, 7},
                                  {2, 5, 0, 3, 0, 7}}};
    const CapacityTable files = {{{0, 0, 2, 3, 7, 0},
                                  {3, 0, 7, 8, 13, 0},
                                  {3, 0, 7, 8, 13, 0},
                                  {3, 0, 7, 8, 13, 0},
                                  {0, 0, 1, 2, 5, 0},
                                  {3, 0, 5, 6, 10, 0},
                                  {3, 0, 5, 6, 10, 0},
                                  {3, 0, 5, 6, 10, 0}}};
    EXPECT_EQ(LogoTableData, logo);
    EXPECT_EQ(NoteTableData, notes);
    EXPECT_EQ(FileRowTableData, files);
    EXPECT_EQ(TableRowOf(PrinterModel::Fx, LabelSize::In35x10), 1);
    EXPECT_EQ(TableRowOf(PrinterModel::Fx, LabelSize::In50x15), 4);
    EXPECT_EQ(TableRowOf(PrinterModel::Lq, LabelSize::In35x10), 5);
    EXPECT_EQ(TableRowOf(PrinterModel::Lq, LabelSize::In50x15), 8);
    // Each pair is FX then LQ, for sizes 1 to 4.
    const int continuation[][2] = {{10, 8}, {16, 13}, {16, 13}, {16, 13}};
    for (int size = 1; size <= 4; ++size) {
        EXPECT_EQ(RowsPerContinuationLabel(PrinterModel::Fx, LabelSizeOf(size)),
                  continuation[size - 1][0]);
        EXPECT_EQ(RowsPerContinuationLabel(PrinterModel::Lq, LabelSizeOf(size)),
                  continuation[size - 1][1]);
    }
}

// What sets the families apart: their units, the letter that selects one, colour.
TEST(PrinterFamilies, FxIsTheDefaultAndLqTheColourFamilyOfTheLetterQ) {
    EXPECT_EQ(DefaultFamily().model, PrinterModel::Fx);
    EXPECT_EQ(FamilyOf(PrinterModel::Fx).spacingUnitsPerInch, 216);
    EXPECT_EQ(FamilyOf(PrinterModel::Lq).spacingUnitsPerInch, 180);
    EXPECT_FALSE(FamilyOf(PrinterModel::Fx).colour);
    EXPECT_TRUE(FamilyOf(PrinterModel::Lq).colour);
    // The pointer is asserted first because the next line reads through it; letters that select no
    // family, the zero character included, give null.
    ASSERT_NE(FamilyOfLetter('Q'), nullptr);
    EXPECT_EQ(FamilyOfLetter('Q')->model, PrinterModel::Lq);
    EXPECT_EQ(FamilyOfLetter('R'), nullptr);
    EXPECT_EQ(FamilyOfLetter(0), nullptr);
}

TEST(PrinterTables, WorkedGeometry) {
    const LabelSize narrow = LabelSize::In35x10, medium = LabelSize::In40x15;
    const LabelSize wide = LabelSize::In50x15;
    // 13 rows of 5 files make 65 on the widest label; 7 rows of 4 make 28 on the narrow one.
    EXPECT_EQ(Capacity(FileRowTableData, 4, LabelType::OnlyFiles) * FilesPerRow(wide), 65);
    EXPECT_EQ(Capacity(FileRowTableData, 1, LabelType::OnlyFiles) * FilesPerRow(narrow), 28);
    // The summary text of size 1 is ten characters shorter than its label, while those of sizes 3
    // and 4 fill the width exactly.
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
