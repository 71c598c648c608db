/*
 * Most tests fill a screen with a known pattern, run ScrollWindow or DrawBox on part of it, and
 * compare the result cell by cell. The row helpers check inside the window for blanks or for the
 * pattern row that moved there, and PatternOutside checks that the surroundings stayed as they
 * were. The scroll counts follow one scheme: a small count moves content up, 256 + n moves it down
 * by n, and 0 or a move of the full height blanks the window.
 */
#include "screen/window.h"

#include <gtest/gtest.h>

#include "foundation/context.h"
#include "screen/screen_patterns.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using test::FillPattern;
using test::PatternCell;
using test::PatternOutside;
using test::Repeat;

// Both column bounds are inclusive. A cell passes only as a space with exactly this attribute, so
// a blank in other colours fails.
bool RowIsBlank(const Screen& screen, int row, int left, int right, int attr) {
    for (int c = left; c <= right; ++c)
        if (!(screen.At(row, c) == Cell{' ', static_cast<std::uint8_t>(attr)})) return false;
    return true;
}

// True when window row `row` holds what pattern row `from` held.
bool RowHoldsPatternRow(const Screen& screen, int row, int from, int left, int right) {
    // The column is the same on both sides of the comparison: a scroll may move content between
    // rows only.
    for (int c = left; c <= right; ++c)
        if (!(screen.At(row, c) == PatternCell(from, c))) return false;
    return true;
}

TEST(ScrollWindow, BlanksTheWindowForZeroAndForCountsOfItsHeightOrMore) {
    // A window of 6 rows: 0, 6, 7 and 256 + 6 all blank it, leaving everything else.
    for (const int lines : {0, 6, 7, 262}) {
        // A new screen for each count, so a window blanked by one count cannot hide a later call
        // that does nothing.
        Screen screen;
        FillPattern(screen);
        ScrollWindow(screen, {8, 15, 13, 34}, lines, 112);
        for (int r = 8; r <= 13; ++r)
            EXPECT_TRUE(RowIsBlank(screen, r, 15, 34, 112)) << lines << " row " << r;
        EXPECT_TRUE(PatternOutside(screen, 8, 15, 13, 34)) << lines;
    }
}

TEST(ScrollWindow, MovesContentUpAndBlanksTheBottomRows) {
    Screen screen;
    FillPattern(screen);
    // The window has 11 rows. Moved up by 4, rows 8 to 14 land in rows 4 to 10, and the old rows 4
    // to 7 are lost.
    ScrollWindow(screen, {4, 11, 14, 41}, 4, 48);
    for (int r = 4; r <= 10; ++r) EXPECT_TRUE(RowHoldsPatternRow(screen, r, r + 4, 11, 41)) << r;
    for (int r = 11; r <= 14; ++r) EXPECT_TRUE(RowIsBlank(screen, r, 11, 41, 48)) << r;
    EXPECT_TRUE(PatternOutside(screen, 4, 11, 14, 41));
}

TEST(ScrollWindow, Lines257MovesRowsOneToTwelveDownAndBlanksRowOne) {
    Screen screen;
    FillPattern(screen);
    // 257 is 256 + 1, so the move is one row down, and what row 13 held drops out.
    ScrollWindow(screen, {1, 1, 13, 80}, 257, 112);
    EXPECT_TRUE(RowIsBlank(screen, 1, 1, 80, 112));
    for (int r = 2; r <= 13; ++r) EXPECT_TRUE(RowHoldsPatternRow(screen, r, r - 1, 1, 80)) << r;
    EXPECT_TRUE(PatternOutside(screen, 1, 1, 13, 80));
}

TEST(ScrollWindow, DownByAllButOneRowKeepsTheTopRowAtTheBottom) {
    // Rows 5..19 moved down by 14: rows 5..18 blank, row 19 holds what row 5 held.
    Screen screen;
    FillPattern(screen);
    // 270 is 256 + 14 in a window of 15 rows, the largest move down that still keeps a row.
    ScrollWindow(screen, {5, 9, 19, 74}, 270, 112);
    for (int r = 5; r <= 18; ++r) EXPECT_TRUE(RowIsBlank(screen, r, 9, 74, 112)) << r;
    EXPECT_TRUE(RowHoldsPatternRow(screen, 19, 5, 9, 74));
    EXPECT_TRUE(PatternOutside(screen, 5, 9, 19, 74));
}

TEST(ScrollWindow, LeavesCursorAndColoursAlone) {
    Screen screen;
    screen.SelectColours(1, 7);
    screen.Locate(3, 31);
    // A move down, a move up and a blanking, so that each kind of count has run before the state
    // is read.
    ScrollWindow(screen, {3, 9, 19, 74}, 257, 112);
    ScrollWindow(screen, {3, 9, 19, 74}, 1, 48);
    ScrollWindow(screen, {3, 9, 19, 74}, 0, 0);
    EXPECT_EQ(screen.Fg(), 1);
    EXPECT_EQ(screen.Bg(), 7);
    EXPECT_EQ(screen.CursorRow(), 3);
    EXPECT_EQ(screen.CursorCol(), 31);
}

class DrawBoxTest : public ::testing::Test {
  protected:
    // Declared before ctx_, which is built from its platform: members are initialised in the order
    // of their declaration.
    test::TestPlatform tp_;
    Context ctx_{tp_.platform};
};

TEST_F(DrawBoxTest, DrawsTheDoubleFrameInTheCurrentColoursAndLeavesTheInside) {
    FillPattern(ctx_.screen);
    ctx_.screen.SelectColours(8, 7);
    // From row 8, column 15, 20 wide and 6 high: columns 15 to 34, rows 8 to 13.
    DrawBox(ctx_.ui, Rect::Sized(8, 15, 20, 6));
    const std::string inner = Repeat('\xCD', 18);
    EXPECT_EQ(ctx_.screen.RowText(8, 15, 34), "\xC9" + inner + "\xBB");
    EXPECT_EQ(ctx_.screen.RowText(13, 15, 34), "\xC8" + inner + "\xBC");
    for (int r = 9; r <= 12; ++r) {
        EXPECT_EQ(ctx_.screen.At(r, 15), (Cell{0xBA, MakeAttr(8, 7)})) << r;
        EXPECT_EQ(ctx_.screen.At(r, 34), (Cell{0xBA, MakeAttr(8, 7)})) << r;
        for (int c = 16; c <= 33; ++c) ASSERT_EQ(ctx_.screen.At(r, c), PatternCell(r, c));
    }
    EXPECT_EQ(test::UniformAttr(ctx_.screen, 8, 15, 8, 34), MakeAttr(8, 7));
    EXPECT_EQ(test::UniformAttr(ctx_.screen, 13, 15, 13, 34), MakeAttr(8, 7));
    EXPECT_TRUE(PatternOutside(ctx_.screen, 8, 15, 13, 34));
    // The kept input position is the bottom left corner of the box.
    EXPECT_EQ(ctx_.ui.Kept().inputRow, 13);
    EXPECT_EQ(ctx_.ui.Kept().inputCol, 15);
}

TEST_F(DrawBoxTest, HeightTwoDrawsOnlyTheTopAndBottomLines) {
    FillPattern(ctx_.screen);
    // Rows 10 and 11 are both taken by the horizontal lines, so no row is left for the sides.
    DrawBox(ctx_.ui, Rect::Sized(10, 20, 5, 2));
    EXPECT_EQ(ctx_.screen.RowText(10, 20, 24), "\xC9\xCD\xCD\xCD\xBB");
    EXPECT_EQ(ctx_.screen.RowText(11, 20, 24), "\xC8\xCD\xCD\xCD\xBC");
    EXPECT_TRUE(PatternOutside(ctx_.screen, 10, 20, 11, 24));
    EXPECT_EQ(ctx_.ui.Kept().inputRow, 11);
    EXPECT_EQ(ctx_.ui.Kept().inputCol, 20);
}

}  // namespace
}  // namespace tabry
