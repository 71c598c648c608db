/*
 * Drives EditLine, a fixed-width text field, with scripted keys and checks the edited string, the
 * result, the painted cells and the cursor. One table of cases runs until the field returns; a
 * second lets the keys run out, so that ScriptEnded stops the editor while it waits and its cursor
 * can be examined. The remaining tests cover text too long for the field, a black-on-black field
 * and function keys pressed during typing. Each run has a fresh EntryRig, and the field is placed
 * before the call.
 */
#include "dialogs/edit_line.h"

#include <gtest/gtest.h>

#include "app/settings_keys.h"
#include "dialogs/entry_rig.h"

namespace tabry {
namespace {

using namespace test;

constexpr int Row = 10;
constexpr int Col = 51;

struct LineCase {
    const char* name;
    std::string text;
    std::vector<Key> keys;
    // The string itself, not padded to the field's width; spaces typed or left inside it do count.
    std::string expected;
    EntryResult result;
    int cursorCell;  // field cell the cursor rests on when the editor returns
};

// Field of width 6 at row 10, column 51.
const std::vector<LineCase> LineCases = {
    {"EnterKeepsText", "AB", {Enter}, "AB", EntryResult::Forward, 1},
    {"EmptyTextGivesEmpty", "", {Enter}, "", EntryResult::Forward, 1},
    {"TypingPastTheEndLeavesASpace",
     "AB",
     {Right, Right, Right, Ch('X'), Enter},
     "AB X",
     EntryResult::Forward,
     5},
    {"TypingIntoLastCellEnds", "ABCDE", {End, Ch('F')}, "ABCDEF", EntryResult::Forward, 7},
    {"RightFromLastCellEnds",
     "ABCDEF",
     {Right, Right, Right, Right, Right, Right},
     "ABCDEF",
     EntryResult::Forward,
     7},
    {"EndOnFullFieldEnds", "ABCDEF", {End}, "ABCDEF", EntryResult::Forward, 7},
    {"CtrlEndThenTypingGivesSpaces",
     "ABCDEF",
     {Right, Right, CtrlEnd, Right, Right, Ch('X'), Enter},
     "AB  X",
     EntryResult::Forward,
     6},
    {"CtrlEndBeyondTextDoesNothing", "AB", {End, CtrlEnd, Enter}, "AB", EntryResult::Forward, 3},
    {"CtrlRightToNextWord", "AB CD", {CtrlRight, Ch('x'), Enter}, "AB xD", EntryResult::Forward, 5},
    {"CtrlRightInLastWordStays",
     "AB CD",
     {Right, Right, Right, CtrlRight, Ch('x'), Enter},
     "AB xD",
     EntryResult::Forward,
     5},
    {"CtrlRightOverTrailingSpacesStays",
     "AB  ",
     {CtrlRight, Ch('x'), Enter},
     "xB  ",
     EntryResult::Forward,
     2},
    {"CtrlLeftToWordStart",
     "AB CD",
     {End, CtrlLeft, Ch('x'), Enter},
     "AB xD",
     EntryResult::Forward,
     5},
    {"CtrlLeftFromWordStartSkipsSpaces",
     "AB  CD",
     {Right, Right, Right, Right, CtrlLeft, Ch('x'), Enter},
     "xB  CD",
     EntryResult::Forward,
     2},
    {"LeftAtFirstCellGoesBack", "AB", {Left}, "AB", EntryResult::Back, 1},
    {"BackspaceAtFirstCellDoesNothing", "AB", {Backspace, Enter}, "AB", EntryResult::Forward, 1},
    {"BackspaceDeletesBeforeCursor",
     "ABC",
     {Right, Right, Backspace, Enter},
     "AC",
     EntryResult::Forward,
     2},
    {"BackspaceBeyondTextOnlyMoves",
     "AB",
     {End, Right, Backspace, Enter},
     "AB",
     EntryResult::Forward,
     3},
    {"DelPullsTheRestLeft", "ABCD", {Right, Del, Enter}, "ACD", EntryResult::Forward, 2},
    {"DelBeyondTextDoesNothing", "AB", {End, Del, Enter}, "AB", EntryResult::Forward, 3},
    {"InsertPushesTheRestRight",
     "ABC",
     {Right, Ins, Ch('X'), Enter},
     "AXBC",
     EntryResult::Forward,
     3},
    {"InsertFillingTheFieldEnds",
     "ABCDE",
     {Right, Ins, Ch('X')},
     "AXBCDE",
     EntryResult::Forward,
     3},
    {"InsOnFullFieldDoesNothing",
     "ABCDEF",
     {Ins, Ch('X'), Enter},
     "XBCDEF",
     EntryResult::Forward,
     2},
    {"InsTwiceIsOverwrite", "ABC", {Ins, Ins, Ch('X'), Enter}, "XBC", EntryResult::Forward, 2},
    {"InsertEndsPastTheText",
     "ABC",
     {Ins, End, Home, Ch('X'), Enter},
     "XBC",
     EntryResult::Forward,
     2},
    {"AltCClears", "ABC", {Right, AltC, Ch('X'), Enter}, "X", EntryResult::Forward, 2},
    {"AltRRestoresAfterAltC", "ABC", {AltC, Ch('X'), AltR, Enter}, "ABC", EntryResult::Forward, 1},
    {"AltRRestoresAfterEdits",
     "ABC",
     {Right, Ch('Z'), Del, AltR, Right, Enter},
     "ABC",
     EntryResult::Forward,
     2},
    {"EscKeepsEdits", "ABC", {Ch('X'), Esc}, "XBC", EntryResult::Escape, 2},
    {"UpGoesBack", "ABC", {Right, Up}, "ABC", EntryResult::Back, 2},
    {"ShiftTabGoesBack", "ABC", {ShiftTab}, "ABC", EntryResult::Back, 1},
    {"DownGoesOn", "ABC", {Down}, "ABC", EntryResult::Forward, 1},
    {"TabGoesOn", "ABC", {Tab}, "ABC", EntryResult::Forward, 1},
    {"SpacesWithinTheTextStay", " A ", {Enter}, " A ", EntryResult::Forward, 1},
    {"HighBytesAreTyped",
     "",
     {Key::Char(0x82), Key::Char(0xFF), Enter},
     "\x82\xFF",
     EntryResult::Forward,
     3},
    {"OtherKeysAreIgnored",
     "AB",
     {Key::Char(1), Ext(scan::PgUp), Ext(scan::PgDn), Enter},
     "AB",
     EntryResult::Forward,
     1},
};

// Cells count from 1. In TypingPastTheEndLeavesASpace three Rights lead from the A to cell 4, X
// lands there, cell 3 becomes a space and the cursor rests on 5. A cursor that passes the last
// cell ends the field without Enter, at cell 7. InsertFillingTheFieldEnds needs no Enter either: X
// makes AXBCDE, which fills the field, and the cursor stays on cell 3.
TEST(EditLine, KeySequences) {
    for (const LineCase& c : LineCases) {
        SCOPED_TRACE(c.name);
        EntryRig rig;
        rig.PlaceField(Row, Col);
        rig.Keys(c.keys);
        // EditLine changes its argument in place, so each run works on a copy of the text in the
        // shared table.
        std::string text = c.text;

        EXPECT_EQ(EditLine(rig.ctx.ui, rig.Field(6), text), c.result);

        EXPECT_EQ(text, c.expected);
        // A field that closed too early would leave keys here; one that failed to close would have
        // thrown for want of a key.
        EXPECT_TRUE(rig.tp.keyboard.Exhausted());
        const Screen& screen = rig.ctx.screen;
        // The screen shows blanks up to the field's width, whereas the string keeps its own
        // length.
        EXPECT_EQ(screen.RowText(Row, Col, Col + 5), Padded(c.expected, 6));
        EXPECT_TRUE(RowAttrIs(screen, Row, Col, Col + 5, WhiteOnBlue));
        EXPECT_EQ(screen.At(Row, Col + 6).attr, 7);  // the cell past the field is untouched
        EXPECT_EQ(screen.CursorRow(), Row);
        // Cell 1 is Col itself, so cell 7 is column 57, just right of the field.
        EXPECT_EQ(screen.CursorCol(), Col + c.cursorCell - 1);
        EXPECT_FALSE(screen.CursorVisible());
        EXPECT_EQ(screen.Shape(), CursorShape::Normal);
        EXPECT_EQ(screen.CurrentAttr(), MakeAttr(7, 0));
        EXPECT_TRUE(rig.tp.speaker.tones.empty());
    }
}

// State of the editor at the moment its keys run out; there is no result to compare, since the
// call does not return.
struct WaitCase {
    const char* name;
    std::vector<Key> keys;
    int cursorCell;
    CursorShape shape;
};

// The editor's cursor while it waits for the next key.
TEST(EditLine, CursorWhileWaiting) {
    // Ins has no effect at the end of the text, and moving past the text switches insert off: with
    // ABC, Ins then End brings back the normal shape on cell 4.
    const std::vector<WaitCase> cases = {
        {"StartsOnFirstCell", {}, 1, CursorShape::Normal},
        {"InsertShape", {Right, Ins}, 2, CursorShape::Insert},
        {"InsAtEndOfTextDoesNothing", {End, Ins}, 4, CursorShape::Normal},
        {"InsertOffOnceBeyondText", {Ins, End}, 4, CursorShape::Normal},
        {"AltCLeavesInsert", {Right, Ins, AltC}, 1, CursorShape::Normal},
        {"BackOnItsCellAfterAFunctionKey", {Right, Right, F(5)}, 3, CursorShape::Normal},
        {"BackInItsShapeAndColoursAfterHelp", {Right, Ins, F(1)}, 2, CursorShape::Insert},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EntryRig rig;
        ArmFunctionKeys(rig.ctx);
        // Armed after ArmFunctionKeys, so nothing that call sets can replace it. The action refers
        // to this round's rig, which outlives the call.
        rig.ctx.functionKeys.Arm(FunctionKey::F1, [&] { HelpLikeAction(rig.ctx); });
        rig.PlaceField(Row, Col);
        rig.Keys(c.keys);
        std::string text = "ABC";
        EXPECT_THROW((void)EditLine(rig.ctx.ui, rig.Field(6), text), ScriptEnded);
        const Screen& screen = rig.ctx.screen;
        EXPECT_EQ(screen.CursorCol(), Col + c.cursorCell - 1);
        EXPECT_TRUE(screen.CursorVisible());
        EXPECT_EQ(screen.Shape(), c.shape);
        EXPECT_EQ(screen.CurrentAttr(), WhiteOnBlue);
    }
}

TEST(EditLine, TextLongerThanFieldReturnsAtOnce) {
    EntryRig rig;
    rig.PlaceField(Row, Col);
    rig.Keys({Ch('X')});
    // Seven characters for six cells: the editor returns Forward without taking the X, painting
    // the field or shortening the text.
    std::string text = "ABCDEFG";

    EXPECT_EQ(EditLine(rig.ctx.ui, rig.Field(6), text), EntryResult::Forward);

    EXPECT_EQ(text, "ABCDEFG");
    EXPECT_FALSE(rig.tp.keyboard.Exhausted());
    const Screen& screen = rig.ctx.screen;
    EXPECT_EQ(screen.RowText(Row, Col, Col + 6), "       ");
    EXPECT_TRUE(RowAttrIs(screen, Row, Col, Col + 6, 7));
    EXPECT_EQ(screen.CursorCol(), Col);
    // The colours are still the field's; an ordinary run would have ended with 7 on 0.
    EXPECT_EQ(screen.CurrentAttr(), WhiteOnBlue);
}

TEST(EditLine, BlackOnBlackFieldBecomesWhiteOnBlack) {
    EntryRig rig;
    rig.PlaceField(Row, Col);
    // Black on black would hide the typing, so the editor raises the foreground to 7, both in the
    // colours the ui keeps and in the painted cells.
    rig.ctx.ui.KeepColours({0, 0});
    rig.Keys({Ch('Q'), Enter});
    std::string text;
    (void)EditLine(rig.ctx.ui, rig.Field(6), text);
    EXPECT_EQ(rig.ctx.ui.Kept().currentFg, 7);
    EXPECT_TRUE(RowAttrIs(rig.ctx.screen, Row, Col, Col + 5, MakeAttr(7, 0)));
}

TEST(EditLine, FunctionKeysLeaveTheFieldAsItWas) {
    EntryRig rig;
    ArmFunctionKeys(rig.ctx);
    rig.ctx.functionKeys.Arm(FunctionKey::F1, [&] { HelpLikeAction(rig.ctx); });
    rig.PlaceField(Row, Col);
    // F5 and F1 fall between letters, and the letters after them must carry on at the right cell:
    // the four give ABCD with the cursor on the fifth cell.
    rig.Keys({Ch('A'), Ch('B'), F(5), Ch('C'), F(1), Ch('D'), Enter});
    std::string text;

    EXPECT_EQ(EditLine(rig.ctx.ui, rig.Field(18), text), EntryResult::Forward);

    EXPECT_EQ(text, "ABCD");
    const Screen& screen = rig.ctx.screen;
    // The F5 message is still there after the return, which shows that its action ran.
    EXPECT_EQ(screen.RowText(24, 10, 18), "Sound On ");
    EXPECT_TRUE(RowAttrIs(screen, 24, 10, 18, WhiteOnBlue));
    EXPECT_EQ(screen.RowText(Row, Col, Col + 17), Padded("ABCD", 18));
    EXPECT_TRUE(RowAttrIs(screen, Row, Col, Col + 17, WhiteOnBlue));
    EXPECT_EQ(screen.CursorCol(), Col + 4);
}

}  // namespace
}  // namespace tabry
