/*
 * Checks EditNumber, here a two-cell field for a number held in a double, by queuing keys on a
 * fresh EntryRig and comparing the value, the result, the cells and the cursor. The field shows
 * the number at its right edge, lets the keys change the characters and reads them back as a
 * number on leaving. One test runs its cases until the field returns, another stops the field at
 * its wait for a key by ending the script, and the last gives values that do not fit.
 */
#include "dialogs/edit_number.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/settings_keys.h"
#include "dialogs/entry_rig.h"

namespace tabry {
namespace {

using namespace test;

constexpr int Row = 20;
constexpr int Col = 40;
const Key Space = Ch(' ');

struct NumberCase {
    const char* name;
    double value;
    std::vector<Key> keys;
    // The number read back from the cells in shown: "5-" gives 5, and 7.9 comes back as 7 even
    // when Tab is the only key.
    double expected;
    EntryResult result;
    std::string shown;  // the two cells when the field returns
    int cursorCell;
};

// Field of width 2 at row 20, column 40.
const std::vector<NumberCase> NumberCases = {
    {"BlankFieldFillsFromTheRight", 0, {Ch('1'), Ch('2')}, 12, EntryResult::Forward, "12", 3},
    {"BlankFieldDigitAndEnter", 0, {Ch('5'), Enter}, 5, EntryResult::Forward, " 5", 2},
    {"OverwritingTheLastDigitEnds", 3, {Ch('7')}, 7, EntryResult::Forward, " 7", 3},
    {"OverwritingTheFirstDigit", 12, {Ch('4'), Enter}, 42, EntryResult::Forward, "42", 2},
    {"LeftOntoTheBlankCellAndNoFurther",
     3,
     {Left, Left, Ch('1'), Enter},
     13,
     EntryResult::Forward,
     "13",
     2},
    {"LeftOnBlankFieldStopsFillingFromTheRight",
     0,
     {Left, Ch('7')},
     7,
     EntryResult::Forward,
     " 7",
     3},
    {"SpaceInBlankFieldEnds", 0, {Space}, 0, EntryResult::Forward, "  ", 3},
    {"DelInBlankFieldEnds", 0, {Del}, 0, EntryResult::Forward, "  ", 3},
    {"SpaceOnlyAtTheLeftEdge", 12, {Right, Space, Enter}, 12, EntryResult::Forward, "12", 2},
    {"SpaceOnTheFirstCell", 12, {Space, Enter}, 2, EntryResult::Forward, " 2", 2},
    {"NegativeValueShown", -5, {Enter}, -5, EntryResult::Forward, "-5", 2},
    {"MinusInFrontOfTheNumber", 5, {Left, Ch('-'), Enter}, -5, EntryResult::Forward, "-5", 2},
    {"OnlyOneMinus", 0, {Ch('-'), Ch('-'), Ch('5')}, -5, EntryResult::Forward, "-5", 3},
    {"TrailingMinusReadsAsTheNumber", 0, {Ch('5'), Ch('-')}, 5, EntryResult::Forward, "5-", 3},
    {"DecimalPointAndLettersIgnored",
     0,
     {Ch('.'), Ch('a'), Ch('5'), Enter},
     5,
     EntryResult::Forward,
     " 5",
     2},
    {"BackspaceMovesLikeLeft",
     12,
     {Right, Backspace, Ch('9'), Enter},
     92,
     EntryResult::Forward,
     "92",
     2},
    {"RightFromLastCellEnds", 12, {Right, Right}, 12, EntryResult::Forward, "12", 3},
    {"AltCBlanksAndFillsFromTheRight",
     42,
     {AltC, Ch('7'), Enter},
     7,
     EntryResult::Forward,
     " 7",
     2},
    {"EscWritesTheShownNumber", 12, {Ch('4'), Esc}, 42, EntryResult::Escape, "42", 2},
    {"UpWritesTheShownNumber", 12, {Ch('4'), Up}, 42, EntryResult::Back, "42", 2},
    {"ShiftTabGoesBack", 12, {ShiftTab}, 12, EntryResult::Back, "12", 1},
    {"DownAndTabGoOn", 12, {Down}, 12, EntryResult::Forward, "12", 1},
    {"FractionTruncated", 7.9, {Tab}, 7, EntryResult::Forward, " 7", 2},
};

// A zero is blank with the cursor on the last cell, and digits push in from the right: 1 shows as
// " 1", then 2 makes "12" and closes the field. Digits already shown are overwritten instead: 4
// over the 1 of 12 gives 42, and 7 over a lone 3 closes at once, because it fills the last cell.
// In 12 a space blanks the first digit but is ignored on the second.
TEST(EditNumber, KeySequences) {
    for (const NumberCase& c : NumberCases) {
        SCOPED_TRACE(c.name);
        EntryRig rig;
        rig.PlaceField(Row, Col);
        rig.Keys(c.keys);
        double value = c.value;

        EXPECT_EQ(EditNumber(rig.ctx, rig.Field(2), value), c.result);

        // An exact comparison works because small whole numbers are exact in a double.
        EXPECT_EQ(value, c.expected);
        EXPECT_TRUE(rig.tp.keyboard.Exhausted());
        const Screen& screen = rig.ctx.screen;
        EXPECT_EQ(screen.RowText(Row, Col, Col + 1), c.shown);
        EXPECT_TRUE(RowAttrIs(screen, Row, Col, Col + 1, WhiteOnBlue));
        EXPECT_EQ(screen.At(Row, Col + 2).attr, 7);
        // Cell 3 is one past the field, where the cursor stands once the last cell has been filled
        // or passed.
        EXPECT_EQ(screen.CursorCol(), Col + c.cursorCell - 1);
        EXPECT_FALSE(screen.CursorVisible());
        EXPECT_EQ(screen.CurrentAttr(), MakeAttr(7, 0));
    }
}

struct WaitCase {
    const char* name;
    double value;
    std::vector<Key> keys;
    std::string shown;
    int cursorCell;
};

TEST(EditNumber, CursorWhileWaiting) {
    // The cursor starts on the first digit, not on the sign: cell 1 for 12, cell 2 for -5. A zero
    // shows no digit, so it starts on the last cell.
    const std::vector<WaitCase> cases = {
        {"ZeroIsBlankWithTheCursorOnTheLastCell", 0, {}, "  ", 2},
        {"FirstDigitEntersTheLastCell", 0, {Ch('1')}, " 1", 2},
        {"CursorOnTheOnlyDigit", 3, {}, " 3", 2},
        {"CursorOnTheFirstDigit", 12, {}, "12", 1},
        {"CursorAfterTheMinus", -5, {}, "-5", 2},
        {"BackOnItsCellAfterAFunctionKey", 12, {Right, F(5)}, "12", 2},
        {"BackInItsColoursAfterHelp", 12, {F(1)}, "12", 1},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EntryRig rig;
        ArmFunctionKeys(rig.ctx);
        rig.ctx.functionKeys.Arm(FunctionKey::F1, [&] { HelpLikeAction(rig.ctx); });
        rig.PlaceField(Row, Col);
        rig.Keys(c.keys);
        double value = c.value;
        EXPECT_THROW((void)EditNumber(rig.ctx, rig.Field(2), value), ScriptEnded);
        const Screen& screen = rig.ctx.screen;
        EXPECT_EQ(screen.RowText(Row, Col, Col + 1), c.shown);
        EXPECT_EQ(screen.CursorRow(), Row);
        EXPECT_EQ(screen.CursorCol(), Col + c.cursorCell - 1);
        EXPECT_TRUE(screen.CursorVisible());
        EXPECT_EQ(screen.CurrentAttr(), WhiteOnBlue);
    }
}

// A value that the field cannot show is left alone, and the field takes no key.
TEST(EditNumber, ValueWiderThanTheFieldReturnsAtOnce) {
    // 123 and -10 both need three characters, the minus counting as one, and infinity has no
    // digits to show.
    for (const double wide : {123.0, -10.0, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(wide);
        EntryRig rig;
        rig.PlaceField(Row, Col);
        rig.Keys({Ch('1')});
        double value = wide;
        EXPECT_EQ(EditNumber(rig.ctx, rig.Field(2), value), EntryResult::Forward);
        EXPECT_EQ(value, wide);
        EXPECT_FALSE(rig.tp.keyboard.Exhausted());
        EXPECT_EQ(rig.ctx.screen.RowText(Row, Col, Col + 1), "  ");
        EXPECT_TRUE(RowAttrIs(rig.ctx.screen, Row, Col, Col + 1, 7));
        EXPECT_FALSE(rig.ctx.screen.CursorVisible());
    }
}

}  // namespace
}  // namespace tabry
