/*
 * Checks how a screen of attribute cells becomes terminal output. A shadow remembers what the
 * terminal last showed, and each Update compares the screen with it and returns a plan holding
 * just the differing cells and, if it changed, the cursor. Because Update also moves the shadow
 * forward, the order of calls matters: a test first lets one Update absorb its setup, then changes
 * the screen and examines the next plan. The later tests take the steps beneath on their own, from
 * attribute to terminal look at lower colour depths, and from a pair of colours to a pair number.
 */
#include "platform/display_shadow.h"

#include <gtest/gtest.h>

#include "platform/colour_pairs.h"

namespace tabry {
namespace {

using colour::ColourDepth;

// Terminal colours of the default palette on a 256-colour terminal.
constexpr std::int16_t Black256 = 16;
constexpr std::int16_t White256 = 248;
constexpr std::int16_t Cyan256 = 37;
constexpr std::int16_t Orange256 = 214;  // cyan after the EGA remap (3 -> 38)

// SetUp spends the first, full update, so a plan seen in a test body comes from that test's own
// changes. A test that needs the full plan makes a fresh shadow or invalidates this one.
class DisplayShadowTest : public ::testing::Test {
  protected:
    // Presents the screen once so that later updates show only the differences.
    void SetUp() override { shadow.Update(screen); }

    Screen screen;
    DisplayShadow shadow{ColourDepth::Full256};
};

TEST_F(DisplayShadowTest, FirstUpdateWritesEveryCellAndTheCursor) {
    DisplayShadow fresh{ColourDepth::Full256};
    const RenderPlan plan = fresh.Update(screen);
    ASSERT_EQ(plan.cells.size(), static_cast<std::size_t>(Screen::CellCount));
    // Rows and columns count from 1 and the plan runs from the top left to the bottom right, so
    // its last cell is row 25, column 80.
    EXPECT_EQ(plan.cells.front().row, 1);
    EXPECT_EQ(plan.cells.back().row, 25);
    EXPECT_EQ(plan.cells.back().col, 80);
    EXPECT_TRUE(plan.cursor.has_value());
}

TEST_F(DisplayShadowTest, UnchangedScreenSendsNothing) {
    const RenderPlan plan = shadow.Update(screen);
    EXPECT_TRUE(plan.cells.empty());
    EXPECT_FALSE(plan.cursor.has_value());
}

TEST_F(DisplayShadowTest, OneChangedCellIsTheOnlyWrite) {
    screen.Locate(5, 10);
    screen.SelectColours(15, 1);
    screen.Print("X");
    const RenderPlan plan = shadow.Update(screen);
    ASSERT_EQ(plan.cells.size(), 1u);
    const Look brightWhiteOnBlue{231, 19, false, false, false};
    // Colours 15 on 1 arrive as terminal colours 231 on 19. Look lists foreground, background,
    // bold, blink and reverse, in that order.
    EXPECT_EQ(plan.cells[0], (CellWrite{5, 10, TerminalCell{U'X', brightWhiteOnBlue}}));
    EXPECT_FALSE(plan.cursor.has_value());  // a hidden cursor has nowhere to be
}

TEST_F(DisplayShadowTest, ControlBytesShowAsTheirGlyphs) {
    screen.At(1, 1) = Cell{27, 7};
    screen.At(1, 2) = Cell{7, 7};
    screen.At(1, 3) = Cell{13, 7};
    // In 0x87 the top bit is blink and the rest is colour 7 on 0. Byte 0 shows as a blank, yet the
    // cell is still written because its look changed.
    screen.At(1, 4) = Cell{0, 0x87};
    const RenderPlan plan = shadow.Update(screen);
    ASSERT_EQ(plan.cells.size(), 4u);
    EXPECT_EQ(plan.cells[0].cell.glyph, U'←');
    EXPECT_EQ(plan.cells[1].cell.glyph, U'•');
    EXPECT_EQ(plan.cells[2].cell.glyph, U'♪');
    EXPECT_EQ(plan.cells[3].cell.glyph, U' ');
    EXPECT_TRUE(plan.cells[3].cell.look.blink);
    EXPECT_EQ(plan.cells[0].cell.look, (Look{White256, Black256, false, false, false}));
}

TEST_F(DisplayShadowTest, PaletteChangeRewritesExactlyTheCellsOfThatColour) {
    for (int row = 3; row <= 5; ++row) {
        // 0x30 is foreground 0 on background 3, the colour remapped below.
        for (int col = 9; col <= 12; ++col) screen.At(row, col) = Cell{'#', 0x30};
    }
    // Absorbs the 12 new cells; without this the next plan would hold them whether or not the
    // palette had changed.
    shadow.Update(screen);
    EXPECT_EQ(shadow.At(3, 9).look.bg, Cyan256);

    screen.RemapColour(3, 38);
    const RenderPlan plan = shadow.Update(screen);
    // No cell of the screen was touched, but 3 rows of 4 columns now resolve to another
    // background. The comparison must therefore be of resolved looks, not of attributes.
    ASSERT_EQ(plan.cells.size(), 12u);
    for (const CellWrite& write : plan.cells) {
        EXPECT_TRUE(write.row >= 3 && write.row <= 5 && write.col >= 9 && write.col <= 12);
        EXPECT_EQ(write.cell, (TerminalCell{U'#', Look{Black256, Orange256, false, false, false}}));
    }
    screen.ResetPalette();
    EXPECT_EQ(shadow.Update(screen).cells.size(), 12u);
    EXPECT_EQ(shadow.At(5, 12).look.bg, Cyan256);
}

TEST_F(DisplayShadowTest, CursorChangesAloneMoveTheCursor) {
    screen.Locate(7, 20);
    screen.ShowCursor(true);
    RenderPlan plan = shadow.Update(screen);
    EXPECT_TRUE(plan.cells.empty());
    // The cursor is compared apart from the cells, so showing it yields a plan with a position and
    // no writes.
    EXPECT_EQ(plan.cursor, (CursorView{7, 20, true, CursorShape::Normal}));

    screen.SetCursorShape(CursorShape::Insert);
    screen.Locate(7, 81);  // past the last column: shown on the last one
    plan = shadow.Update(screen);
    EXPECT_EQ(plan.cursor, (CursorView{7, 80, true, CursorShape::Insert}));

    screen.ShowCursor(false);
    // A hidden cursor is reported as the default view, without its position. That is why the
    // Locate that follows makes no difference and sends nothing.
    EXPECT_EQ(shadow.Update(screen).cursor, CursorView{});
    screen.Locate(1, 1);
    EXPECT_FALSE(shadow.Update(screen).cursor.has_value());
}

TEST_F(DisplayShadowTest, InvalidatedShadowRewritesEverything) {
    shadow.Invalidate();
    const RenderPlan plan = shadow.Update(screen);
    EXPECT_EQ(plan.cells.size(), static_cast<std::size_t>(Screen::CellCount));
    EXPECT_TRUE(plan.cursor.has_value());
}

TEST(CellLooks, MonochromeUsesReverseBoldAndBlink) {
    struct Case {
        std::uint8_t attr;
        char32_t glyph;
        bool reverse;
        bool bold;
        bool blink;
    };
    const Case cases[] = {
        {0x07, U'A', false, false, false},  // white on black
        {0x70, U'A', true, false, false},   // black on white
        {0x0F, U'A', false, true, false},   // bright white
        {0x87, U'A', false, false, true},   // blinking
        {0x00, U' ', false, false, false},  // black on black: nothing to see
        {0x77, U' ', true, false, false},   // white on white: a light blank
    };
    CellLooks looks(ColourDepth::Mono);
    looks.UsePalette(DefaultPalette);
    for (const Case& c : cases) {
        const TerminalCell cell = looks.Resolve(Cell{'A', c.attr});
        EXPECT_EQ(cell.glyph, c.glyph) << "attr " << int(c.attr);
        // Mono leaves both colours at the terminal's default, so 0x70 can differ from 0x07 only by
        // the reverse flag.
        EXPECT_EQ(cell.look,
                  (Look{Look::DefaultColour, Look::DefaultColour, c.bold, c.blink, c.reverse}))
            << "attr " << int(c.attr);
    }
}

TEST(CellLooks, EightColoursShowBrightForegroundsBold) {
    CellLooks looks(ColourDepth::Eight);
    looks.UsePalette(DefaultPalette);
    // Bright blue on blue, then brown on bright (shows as plain) cyan.
    EXPECT_EQ(looks.Resolve(Cell{'A', 0x19}).look, (Look{4, 4, true, false, false}));
    // Attributes and terminal number the colours differently: blue 1 becomes 4, brown 6 becomes 3
    // and cyan 3 becomes 6. So 0x36, foreground 6 on background 3, gives 3 on 6.
    EXPECT_EQ(looks.Resolve(Cell{'A', 0x36}).look, (Look{3, 6, false, false, false}));
}

TEST(ColourPairs, HandsOutEachCombinationOnceUntilFull) {
    ColourPairs pairs(3);  // pair 0 and two more
    const auto first = pairs.For(16, 37);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->number, 1);
    EXPECT_TRUE(first->fresh);
    // A known combination is found again and is no longer fresh.
    EXPECT_FALSE(pairs.For(16, 37)->fresh);
    EXPECT_EQ(pairs.For(231, 19)->number, 2);
    // Numbers 1 and 2 are taken, so a third combination gets no number instead of displacing an
    // earlier one.
    EXPECT_FALSE(pairs.For(0, 0).has_value());
    // After Clear numbering starts at 1 again, so numbers handed out before it no longer stand for
    // their old colours.
    pairs.Clear();
    EXPECT_EQ(pairs.For(0, 0)->number, 1);
}

}  // namespace
}  // namespace tabry
