/*
 * Pins the exact wording and word wrap of the too-small-terminal notice at 80 and 20 columns.
 */
#include <gtest/gtest.h>

#include "terminal/terminal.h"

namespace tabry {
namespace {

using Lines = std::vector<std::string>;

TEST(SizeNotice, SaysTheSizeItHasTheSizeItNeedsAndHowToGetIt) {
    // One row short of 25 is enough to test. The first line is exactly 80 characters, so text may
    // fill the last column.
    EXPECT_EQ(
        SizeNoticeLines(80, 24, 80),
        (Lines{"Tabry needs a terminal of at least 80 x 25. This one is 80 x 24. Make the window",
               "larger (or its font smaller); F10 quits."}));
    // Narrow: the sizes are never broken.
    EXPECT_EQ(SizeNoticeLines(20, 8, 20),
              (Lines{"Tabry needs a", "terminal of at least", "80 x 25. This one is",
                     "20 x 8. Make the", "window larger (or", "its font smaller);", "F10 quits."}));
}

}  // namespace
}  // namespace tabry
