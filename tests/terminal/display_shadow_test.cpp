/*
 * Checks that a text screen turns into the right terminal cells, and that a remembered copy of
 * what was shown picks out exactly the cells that differ. A typical fixture test edits screen_ and
 * calls Show(), which gets the wanted frame from the shadow, compares it with the shown one,
 * stores it and marks it valid. SetUp makes the first such call, so while the shadow stays valid a
 * later list holds only what was edited since the previous call. The tests without the fixture
 * resolve single cells and the cursor directly.
 */
#include "terminal/display_shadow.h"

#include <gtest/gtest.h>

#include <vector>

namespace tabry {
namespace {

using colour::ColourDepth;

// Terminal colours of the default palette on a 256-colour terminal.
constexpr std::int16_t Black256 = 16;
constexpr std::int16_t White256 = 248;
constexpr std::int16_t Cyan256 = 37;
constexpr std::int16_t Orange256 = 214;  // cyan after the EGA remap (3 -> 38)

// Row and column count from 1, as in Screen's own calls, so an expectation can repeat the numbers
// given to Locate or At.
struct Change {
    int row;
    int col;
    TerminalCell cell;
    bool operator==(const Change&) const = default;
};

class DisplayShadowTest : public ::testing::Test {
  protected:
    // The screen as shown once, so that later comparisons find only the differences.
    void SetUp() override { Show(); }

    // The cells the model wants that differ from what is shown, which then is what it wants.
    std::vector<Change> Show() {
        const Frame& wanted = shadow_.Want(screen_);
        std::vector<Change> changes;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            // Validity is tested first: while the shadow is invalid every cell counts as changed,
            // whatever Shown() happens to hold.
            if (shadow_.Valid() && wanted[i] == shadow_.Shown()[i]) continue;
            // The frame runs row by row from index 0: with 80 columns, index 329 gives 329 / 80 +
            // 1 = row 5 and 329 % 80 + 1 = column 10.
            changes.push_back(Change{static_cast<int>(i) / Screen::Cols + 1,
                                     static_cast<int>(i) % Screen::Cols + 1, wanted[i]});
        }
        // This has to follow the comparison, or the frame would be compared with itself. Without
        // Validate() the next call would list the whole screen again.
        shadow_.Shown() = wanted;
        shadow_.Validate();
        return changes;
    }

    Screen screen_;
    DisplayShadow shadow_{ColourDepth::Full256};
};

TEST_F(DisplayShadowTest, BeforeTheFirstScreenNothingIsKnownShown) {
    DisplayShadow fresh{ColourDepth::Full256};
    EXPECT_FALSE(fresh.Valid());
    EXPECT_EQ(fresh.Cursor(), CursorView{});
}

TEST_F(DisplayShadowTest, UnchangedScreenWantsNothingNew) {
    EXPECT_TRUE(Show().empty());
}

TEST_F(DisplayShadowTest, OneChangedCellIsTheOnlyDifference) {
    screen_.Locate(5, 10);
    screen_.SelectColours(15, 1);
    screen_.Print("X");
    const std::vector<Change> changes = Show();
    ASSERT_EQ(changes.size(), 1u);
    // Look takes foreground, background, bold, blink, reverse. Bright white has a colour of its
    // own here, so bold stays off.
    const Look brightWhiteOnBlue{231, 19, false, false, false};
    EXPECT_EQ(changes[0], (Change{5, 10, TerminalCell{U'X', brightWhiteOnBlue}}));
    EXPECT_EQ(shadow_.At(5, 10).glyph, U'X');
}

TEST_F(DisplayShadowTest, ControlBytesShowAsTheirGlyphs) {
    screen_.At(1, 1) = Cell{27, 7};
    screen_.At(1, 2) = Cell{7, 7};
    screen_.At(1, 3) = Cell{13, 7};
    // 0x87 is foreground 7 with the blink bit 0x80 set: the zero byte shows as a space, yet its
    // look still blinks.
    screen_.At(1, 4) = Cell{0, 0x87};
    const std::vector<Change> changes = Show();
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].cell.glyph, U'←');
    EXPECT_EQ(changes[1].cell.glyph, U'•');
    EXPECT_EQ(changes[2].cell.glyph, U'♪');
    EXPECT_EQ(changes[3].cell.glyph, U' ');
    EXPECT_TRUE(changes[3].cell.look.blink);
    EXPECT_EQ(changes[0].cell.look, (Look{White256, Black256, false, false, false}));
}

TEST_F(DisplayShadowTest, PaletteChangeChangesExactlyTheCellsOfThatColour) {
    for (int row = 3; row <= 5; ++row) {
        // 0x30 is foreground 0 on background 3. Three rows of four columns make the 12 cells
        // counted below.
        for (int col = 9; col <= 12; ++col) screen_.At(row, col) = Cell{'#', 0x30};
    }
    // Takes the new block out of the comparison, so that the next list holds only what the palette
    // does.
    Show();
    EXPECT_EQ(shadow_.At(3, 9).look.bg, Cyan256);

    screen_.RemapColour(3, 38);
    const std::vector<Change> changes = Show();
    ASSERT_EQ(changes.size(), 12u);
    for (const Change& change : changes) {
        EXPECT_TRUE(change.row >= 3 && change.row <= 5 && change.col >= 9 && change.col <= 12);
        EXPECT_EQ(change.cell,
                  (TerminalCell{U'#', Look{Black256, Orange256, false, false, false}}));
    }
    // Going back is a change as well: the same 12 cells differ again, although no cell of screen_
    // was written.
    screen_.ResetPalette();
    EXPECT_EQ(Show().size(), 12u);
    EXPECT_EQ(shadow_.At(5, 12).look.bg, Cyan256);
}

TEST(CursorOf, ShowsTheModelsCursorOnTheScreen) {
    Screen screen;
    screen.Locate(7, 20);
    screen.ShowCursor(true);
    EXPECT_EQ(CursorOf(screen), (CursorView{7, 20, true, CursorShape::Normal}));
    screen.SetCursorShape(CursorShape::Insert);
    screen.Locate(7, 81);  // past the last column: shown on the last one
    EXPECT_EQ(CursorOf(screen), (CursorView{7, 80, true, CursorShape::Insert}));
    screen.ShowCursor(false);
    EXPECT_EQ(CursorOf(screen), CursorView{});  // a hidden cursor has nowhere to be
}

TEST_F(DisplayShadowTest, InvalidatedShadowKnowsNothingShown) {
    shadow_.Invalidate();
    EXPECT_EQ(Show().size(), static_cast<std::size_t>(Screen::CellCount));
}

TEST(CellLooks, MonochromeUsesReverseBoldAndBlink) {
    // The flags run reverse, bold, blink, while Look takes bold, blink, reverse; the expectation
    // below reorders them.
    struct Case {
        std::uint8_t attr;
        char32_t glyph;
        bool reverse;
        bool bold;
        bool blink;
    };
    // The character is 'A' in each case. Where foreground equals background it must become a
    // space, since without colours the letter would show; the background then decides between a
    // plain blank (0x00) and a reversed one (0x77).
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
        EXPECT_EQ(cell.look,
                  (Look{Look::DefaultColour, Look::DefaultColour, c.bold, c.blink, c.reverse}))
            << "attr " << int(c.attr);
    }
}

// Attributes number blue 1 and red 4, the terminal's eight colours the other way round. 0x19 is
// foreground 9 (8 + 1) on 1, which gives 4 with bold on 4; 0x36 is 6 on 3, which gives 3 on 6.
TEST(CellLooks, EightColoursShowBrightForegroundsBold) {
    CellLooks looks(ColourDepth::Eight);
    looks.UsePalette(DefaultPalette);
    // Bright blue on blue, then brown on bright (shows as plain) cyan.
    EXPECT_EQ(looks.Resolve(Cell{'A', 0x19}).look, (Look{4, 4, true, false, false}));
    EXPECT_EQ(looks.Resolve(Cell{'A', 0x36}).look, (Look{3, 6, false, false, false}));
}

}  // namespace
}  // namespace tabry
