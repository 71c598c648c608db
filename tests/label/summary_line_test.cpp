#include "label/summary_line.h"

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

// Each field of the pictures, and what a figure becomes in it: in full while it fits, then in
// K, then in M.
TEST(SummaryLine, AFigureWiderThanItsFieldIsWrittenInALargerUnit) {
    struct Case {
        std::uint64_t value;
        std::string_view field;  // as it stands in the line
    };
    const Case bytes[] = {
        {9'999'999, "9,999,999"},       {10'000'000, "   9,765K"},
        {67'108'864, "  65,536K"},      {1'023'999'999, " 999,999K"},
        {1'024'000'000, " 1000000K"},   {2'147'450'880, " 2097120K"},
        {4'294'967'295, " 4194303K"},   {102'399'999'999, "99999999K"},
        {102'400'000'000, "  97,656M"},
    };
    for (const Case& c : bytes) {
        SCOPED_TRACE(c.value);
        // Total and free bytes of the narrow picture, and of the wide one.
        EXPECT_EQ(FormatSummary(Narrow, {1, 2, c.value, c.value}),
                  "Dir  1 Fils  2  Bytes" + std::string(c.field) + " Free:" + std::string(c.field) +
                      "  ");
        EXPECT_EQ(FormatSummary(Wide, {1, 2, 0, c.value}),
                  "Dirs:  1  Files:   2" + std::string(23, ' ') + "Bytes:         0 Total " +
                      std::string(c.field) + " Free");
    }
    const Case files[] = {
        {999, "999"},
        {1'000, " 1K"},
        {1'999, " 1K"},
        {99'999, "99K"},
    };
    for (const Case& c : files) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatSummary(Narrow, {1, c.value, 0, 0}),
                  "Dir  1 Fils" + std::string(c.field) + "  Bytes        0 Free:        0  ");
    }
    const Case dirs[] = {{99, "99"}, {1'000, "1K"}, {9'999, "9K"}};
    for (const Case& c : dirs) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatSummary(Medium, {c.value, 1, 0, 0}),
                  "Dirs: " + std::string(c.field) +
                      "  Files:   1         Bytes:         0 Total         0 Free");
    }
}

// 100 to 999 directories fit a two-place field in no unit: the figure takes its extra place
// from the next run of spaces that can spare one, past the text between.
TEST(SummaryLine, AFigureThatFitsInNoUnitTakesRoomFromTheSpacesFurtherOn) {
    EXPECT_EQ(FormatSummary(Narrow, {123, 42, 362496, 120832}),
              "Dir 123 Fils 42 Bytes  362,496 Free:  120,832  ");
    EXPECT_EQ(FormatSummary(Medium, {100, 1000, 10000000, 123456789}),
              "Dirs: 100 Files:  1K         Bytes:    9,765K Total  120,563K Free");
    EXPECT_EQ(FormatSummary(Narrow, {999, 100'000, 0, 0}),
              "Dir 999 Fils100K Bytes        0 Free:        0 ");
}

TEST(SummaryLine, EveryLineKeepsItsPicturesWidthUpToTheLargestFigures) {
    for (int size = 1; size <= 4; ++size) {
        SCOPED_TRACE(size);
        const std::string_view picture = NumberedEntry(SummaryFormatTexts, size);
        for (const std::uint64_t bytes : {std::uint64_t{0}, std::uint64_t{UINT32_MAX}}) {
            EXPECT_EQ(FormatSummary(picture, {9'999, 99'999, bytes, bytes}).size(), picture.size());
        }
        // Beyond what any disk holds the line grows, but stays one printer line.
        EXPECT_LT(FormatSummary(picture, {INT_MAX, INT_MAX, UINT32_MAX, UINT32_MAX}).size() + 12,
                  100u);
    }
}

}  // namespace
}  // namespace tabry
