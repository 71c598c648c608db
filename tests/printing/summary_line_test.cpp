/*
 * Checks how four figures, in the order directories, files, total bytes and free bytes, are
 * written into the summary formats. Ordinary figures are padded on the left to their field; larger
 * ones use up the spaces that follow and lengthen the line only when those run out. The last test
 * bounds the result for the largest values.
 */
#include "printing/summary_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "foundation/printer_tables.h"

namespace tabry {
namespace {

const std::string_view Narrow = NumberedEntry(SummaryFormatTexts, 1);
const std::string_view Medium = NumberedEntry(SummaryFormatTexts, 3);
const std::string_view Wide = NumberedEntry(SummaryFormatTexts, 4);

TEST(SummaryLine, FiguresFillTheirFieldsRightAligned) {
    EXPECT_EQ(FormatSummary(Narrow, {0, 0, 0, 0}),
              "Dir  0 Fils  0  Bytes        0 Free:        0  ");
    EXPECT_EQ(FormatSummary(Narrow, {99, 999, 9999999, 1}),
              "Dir 99 Fils999  Bytes9,999,999 Free:        1  ");
    EXPECT_EQ(FormatSummary(Medium, {12, 345, 1213952, 0}),
              "Dirs: 12  Files: 345         Bytes: 1,213,952 Total         0 Free");
}

// A wider figure is written whole and pushes into the spaces after its field, keeping one.
TEST(SummaryLine, WiderFiguresTakeRoomFromTheSpacesAfterThem) {
    // 1000 files take one of the two spaces before Bytes. The directories and the total have just
    // one space after them, which must stay, so the line grows by two characters, from 47 to 49.
    EXPECT_EQ(FormatSummary(Narrow, {100, 1000, 12345678, 9999999}),
              "Dir 100 Fils1000 Bytes12,345,678 Free:9,999,999  ");
    EXPECT_EQ(FormatSummary(Medium, {100, 1000, 10000000, 123456789}),
              "Dirs: 100 Files: 1000        Bytes: 10,000,000 Total 123,456,789 Free");
    // The wide gap after the file count absorbs all six digits, so the line is no longer than its
    // format.
    EXPECT_EQ(FormatSummary(Wide, {5, 123456, 0, 0}).size(), Wide.size());
}

TEST(SummaryLine, LargestFiguresStayOnePrinterLine) {
    // Sizes 1 and 2 add the 10-character date; every line adds CR LF.
    for (int size = 1; size <= 4; ++size) {
        const std::size_t dateAndLineEnd = (size <= 2 ? 10 : 0) + 2;
        SCOPED_TRACE(size);
        const std::string line = FormatSummary(NumberedEntry(SummaryFormatTexts, size),
                                               {INT_MAX, INT_MAX, UINT32_MAX, UINT32_MAX});
        EXPECT_LT(line.size() + dateAndLineEnd, 100u) << line;
        EXPECT_NE(line.find("2147483647"), std::string::npos);
        // Different first and last positions prove that the number occurs twice, as total and as
        // free bytes.
        EXPECT_NE(line.find("4,294,967,295"), line.rfind("4,294,967,295"));
    }
}

}  // namespace
}  // namespace tabry
