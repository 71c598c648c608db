/*
 * Checks how FormatPicture puts numbers into the # fields of a picture and leaves the text around
 * them as it is.
 */
#include "foundation/number_format.h"

#include <gtest/gtest.h>

namespace tabry {
namespace {

// A separator counts towards the field's width and turns blank when no digit stands before it: 7
// in "#,###" becomes four blanks and the digit.
TEST(NumberFormat, FillsFieldsRightAlignedWithSeparators) {
    struct Case {
        std::string_view picture;
        std::uint64_t value;
        std::string expected;
    } cases[] = {
        {"#,### File(s) Found", 7, "    7 File(s) Found"},
        {"#,### File(s) Found", 1234, "1,234 File(s) Found"},
        {"### Directories Found", 0, "  0 Directories Found"},
        {" ##,###,### Disk Bytes Free ", 362496, "    362,496 Disk Bytes Free "},
        {"Dir ##!", 123, "Dir 123!"},  // too wide: the field grows, no digit is lost
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPicture(c.picture, {c.value}), c.expected) << c.picture;
}

// A field ends where the literal text begins, even with no blank between them: "Fils###" with 42
// gives "Fils 42".
TEST(NumberFormat, SeveralFieldsTakeValuesInOrder) {
    EXPECT_EQ(
        FormatPicture("Dir ## Fils###  Bytes#,###,### Free:#,###,###  ", {3, 42, 362496, 120832}),
        "Dir  3 Fils 42  Bytes  362,496 Free:  120,832  ");
}

}  // namespace
}  // namespace tabry
