/*
 * Tests the screen helpers that save, restore, recolour and shift rectangles of cells. A test
 * first fills the screen with a pattern whose cells can be computed again from row and column,
 * applies a helper, and compares cells with PatternCell. PatternOutside then confirms that nothing
 * beyond the given rectangle changed. Rectangles are given as top, left, bottom and right, counted
 * from 1 with both ends included.
 */
#include "screen/kit.h"

#include <gtest/gtest.h>

#include "screen/screen_patterns.h"

namespace tabry {
namespace {

using test::FillPattern;
using test::PatternCell;
using test::PatternOutside;

TEST(Snapshot, WholeScreenRoundTripGivesBackEveryCell) {
    Screen screen;
    FillPattern(screen);
    Snapshot saved{};
    ScrnSave(screen, WholeScreen, saved);
    // Characters, colours and attributes are all disturbed, so the comparison passes only if the
    // restore writes back both parts of a cell.
    screen.SelectColours(14, 4);
    screen.Clear();
    PaintBox(screen, {3, 3, 20, 70}, 0x70);
    ScrnRest(screen, WholeScreen, saved);
    for (int r = 1; r <= Screen::Rows; ++r)
        for (int c = 1; c <= Screen::Cols; ++c)
            ASSERT_EQ(screen.At(r, c), PatternCell(r, c)) << r << "," << c;
}

TEST(Snapshot, RectangleIsStoredRowByRowAndRestoredInPlace) {
    Screen screen;
    FillPattern(screen);
    Snapshot saved{};
    ScrnSave(screen, {2, 3, 4, 6}, saved);
    // The rectangle is 4 columns wide and is stored without gaps: row 3 starts at index 4, and the
    // last cell, row 4 column 6, is at 2 * 4 + 3 = 11.
    EXPECT_EQ(saved[0], PatternCell(2, 3));
    EXPECT_EQ(saved[3], PatternCell(2, 6));
    EXPECT_EQ(saved[4], PatternCell(3, 3));
    EXPECT_EQ(saved[11], PatternCell(4, 6));

    for (int r = 2; r <= 4; ++r)
        for (int c = 3; c <= 6; ++c) screen.At(r, c) = Cell{'#', 0x4F};
    ScrnRest(screen, {2, 3, 4, 6}, saved);
    // The rectangle 0, 0, -1, -1 is empty, so no cell is excluded and the whole screen must show
    // the pattern again.
    EXPECT_TRUE(PatternOutside(screen, 0, 0, -1, -1));
}

TEST(PaintBox, SetsAttributesInsideAndKeepsCharacters) {
    Screen screen;
    FillPattern(screen);
    PaintBox(screen, {4, 7, 20, 72}, 0x30);
    for (int r = 4; r <= 20; ++r)
        for (int c = 7; c <= 72; ++c) {
            ASSERT_EQ(screen.At(r, c).ch, PatternCell(r, c).ch);
            ASSERT_EQ(screen.At(r, c).attr, 0x30);
        }
    EXPECT_TRUE(PatternOutside(screen, 4, 7, 20, 72));
}

TEST(Kit, LeavesCursorAndColoursAlone) {
    Screen screen;
    screen.SelectColours(12, 5);
    screen.Locate(17, 44);
    Snapshot saved{};
    ScrnSave(screen, WholeScreen, saved);
    PaintBox(screen, WholeScreen, 0);
    // Both rectangles leave at least 3 columns free on the side they move to, so the shifted cells
    // stay on the screen.
    LScroll(screen, {1, 10, 25, 80}, 3);
    RScroll(screen, {1, 1, 25, 70}, 3);
    ScrnRest(screen, WholeScreen, saved);
    EXPECT_EQ(screen.Fg(), 12);
    EXPECT_EQ(screen.Bg(), 5);
    EXPECT_EQ(screen.CursorRow(), 17);
    EXPECT_EQ(screen.CursorCol(), 44);
}

// A sideways shift of rows 5..6, columns first..last by n.
struct ShiftCase {
    const char* name;
    bool left;
    int first;
    int last;
    int n;
};

void PrintTo(const ShiftCase& k, std::ostream* os) {
    *os << k.name;
}

class SideScroll : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(SideScroll, MovesCellsAndLeavesSpacesWithTheirOldAttributes) {
    const ShiftCase& k = GetParam();
    Screen screen;
    FillPattern(screen);
    if (k.left) {
        LScroll(screen, {5, k.first, 6, k.last}, k.n);
    } else {
        RScroll(screen, {5, k.first, 6, k.last}, k.n);
    }
    // LeftBy2 moves columns 33 to 71, a width of 39, to columns 31 to 69 and vacates 70 and 71.
    const int width = k.last - k.first + 1;
    const int moveTo = k.left ? k.first - k.n : k.first + k.n;
    // The limits matter when the shift is larger than the width. LeftFurtherThanWide moves columns
    // 30 to 33 by 6, and 33 - 6 + 1 = 28 lies before the rectangle, so the vacated part starts at
    // 30. RightFurtherThanWide is limited to column 42 in the same way.
    const int vacatedFrom = k.left ? std::max(k.last - k.n + 1, k.first) : k.first;
    const int vacatedTo = k.left ? k.last : std::min(k.first + k.n - 1, k.last);
    for (int r = 5; r <= 6; ++r) {
        for (int i = 0; i < width; ++i)
            ASSERT_EQ(screen.At(r, moveTo + i), PatternCell(r, k.first + i)) << "moved " << i;
        for (int c = vacatedFrom; c <= vacatedTo; ++c) {
            const bool overwritten = c >= moveTo && c < moveTo + width;
            if (overwritten) continue;
            ASSERT_EQ(screen.At(r, c).ch, ' ') << c;
            // A vacated cell loses its character but keeps the colour it had before the shift.
            ASSERT_EQ(screen.At(r, c).attr, PatternCell(r, c).attr) << c;
        }
    }
    // The touched range spans source and destination: for RightBy2 it runs from 25 to 47. Cells
    // outside it, and the other rows, must be unchanged.
    const int touchedFrom = std::min(moveTo, k.first);
    const int touchedTo = std::max(moveTo + width - 1, k.last);
    EXPECT_TRUE(PatternOutside(screen, 5, touchedFrom, 6, touchedTo));
}

// Two cases end exactly at the screen edge: 5 - 4 = 1 on the left and 77 + 3 = 80 on the right.
INSTANTIATE_TEST_SUITE_P(Shifts, SideScroll,
                         ::testing::Values(ShiftCase{"LeftBy2", true, 33, 71, 2},
                                           ShiftCase{"LeftBy8", true, 37, 71, 8},
                                           ShiftCase{"LeftToColumn1", true, 5, 20, 4},
                                           ShiftCase{"LeftFurtherThanWide", true, 30, 33, 6},
                                           ShiftCase{"RightBy2", false, 25, 45, 2},
                                           ShiftCase{"RightToColumn80", false, 60, 77, 3},
                                           ShiftCase{"RightFurtherThanWide", false, 40, 42, 5}),
                         [](const auto& shift) { return std::string(shift.param.name); });

}  // namespace
}  // namespace tabry
