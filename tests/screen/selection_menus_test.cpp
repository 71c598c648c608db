/*
 * Runs the size, drive and type menus on the screen that StartUp leaves and checks what they draw,
 * what they store in the state and how they end. A menu takes its answer from a usable preset,
 * which it then clears, or else from the scripted keys. The size and drive menus redraw their box
 * in a new place with the chosen item marked, and the drive tests first choose a size so that its
 * box is there. Esc differs: the size menu throws an Unwind, while the drive and type menus return
 * with choice 0.
 */
#include "screen/selection_menus.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "app/screen_steps.h"
#include "foundation/context.h"
#include "screen/screen_patterns.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

// Attributes hold the background in the high four bits and the foreground in the low four: the
// shadow is black on black, the panel 0 on 3.
constexpr int Shadow = 0;
constexpr int Panel = 0x30;
constexpr int MenuPlain = MakeAttr(8, 7);
constexpr int Chosen = MakeAttr(7, 4);
constexpr int Heading = MakeAttr(4, 7);
constexpr int MonoHeading = MakeAttr(0, 7);
constexpr int Hint = MakeAttr(14, 1);
const std::string TitleStart = "Tabry  - Labels for 5.25 in. disks";

// The result is two characters wider than inner, because of the corners.
std::string Rule(char left, int inner, char right) {
    return left + Repeat('\xCD', inner) + right;
}

// Compares character and attribute, so text left over in the right colours is found as well;
// UniformAttr looks at the attribute alone.
bool Blank(const Screen& screen, int top, int left, int bottom, int right, int attr) {
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            if (!(screen.At(r, c) == Cell{' ', static_cast<std::uint8_t>(attr)})) return false;
    return true;
}

// The program as it stands after start-up: the main window with its emblem.
class MenusTest : public ::testing::Test {
  protected:
    explicit MenusTest(bool mono = false) {
        // This must be set before StartUp, so that start-up already runs on the chosen kind of
        // display.
        tp_.display.monochrome = mono;
        EXPECT_TRUE(StartUp(ctx_));
    }
    // Runs a menu until it waits for a key that never comes, to look at the screen then.
    void ShowMenu(void (*menu)(Context&)) { EXPECT_THROW(menu(ctx_), ScriptEnded); }
    // Answers the size menu through its preset, so no key is needed. Afterwards the size is stored
    // and its box stands at rows 4 to 9.
    void ChooseSize(int size) {
        ctx_.state.presets.presetSize = LabelSizeOf(size);
        RunSizeMenu(ctx_);
    }
    std::string Text(int row, int from, int to) const { return ctx_.screen.RowText(row, from, to); }
    int Attr(int top, int left, int bottom, int right) const {
        return UniformAttr(ctx_.screen, top, left, bottom, right);
    }

    // ctx_ is built from this platform, so tp_ must stay declared before it.
    TestPlatform tp_;
    Context ctx_{tp_.platform};
};

class MonoMenusTest : public MenusTest {
  protected:
    MonoMenusTest() : MenusTest(true) {}
};

// ---- Label size ----

TEST_F(MenusTest, SizeMenuShowsHeadingTitleHintAndShadow) {
    ShowMenu(RunSizeMenu);
    EXPECT_EQ(Text(5, 15, 34), " Use CURSOR & ENTER ");
    EXPECT_EQ(Text(6, 15, 34), "   Keys to Select   ");
    EXPECT_EQ(Text(7, 15, 34), "   Desired  Label   ");
    EXPECT_EQ(Attr(5, 15, 7, 34), Heading);
    const std::string title = Text(18, 13, 80);
    EXPECT_EQ(title.substr(0, TitleStart.size()), TitleStart);
    // The index of the last character that is not a blank, plus one, is the length. The title
    // starts in column 13, so its last column is 12 + length: a title of 58 characters would end
    // in column 70.
    const int length = static_cast<int>(title.find_last_not_of(' ') + 1);
    EXPECT_LE(length, 58);
    EXPECT_EQ(Attr(18, 13, 18, 12 + length), Panel);
    EXPECT_EQ(Text(25, 31, 47), "Press Esc to Quit");
    EXPECT_EQ(Attr(25, 31, 25, 47), Hint);
    // The shadow lies two columns to the left of the box and one row below it: columns 13 to 32
    // under a box in columns 15 to 34. At the side it starts on row 6, one row below the top of
    // the headings.
    EXPECT_EQ(Attr(14, 13, 14, 32), Shadow);
    EXPECT_EQ(Attr(6, 13, 13, 14), Shadow);
    EXPECT_EQ(Text(8, 15, 34), Rule('\xC9', 18, '\xBB'));
    EXPECT_EQ(Attr(9, 16, 9, 33), MakeAttr(7, 8));
    EXPECT_FALSE(ctx_.screen.CursorVisible());
}

TEST_F(MonoMenusTest, SizeMenuUsesTheMonochromeColours) {
    ShowMenu(RunSizeMenu);
    EXPECT_EQ(Attr(5, 15, 7, 34), MonoHeading);
    EXPECT_EQ(Attr(18, 13, 18, 13 + static_cast<int>(TitleStart.size())), MakeAttr(7, 0));
    EXPECT_EQ(Attr(14, 13, 14, 32), Shadow);
}

TEST_F(MenusTest, ChosenSizeBoxMovesUpFourRowsAndTheEmblemIsWiped) {
    tp_.keyboard.Press({Down, Enter});
    RunSizeMenu(ctx_);
    EXPECT_EQ(Number(ctx_.state.menu.labelSize), 2);
    // The top rule moves from row 8 to row 4, so item i is now on row 4 + i and the chosen second
    // item on row 6.
    EXPECT_EQ(Text(4, 15, 34), Rule('\xC9', 18, '\xBB'));
    EXPECT_EQ(Text(5, 15, 34), "\xBA 3.5 x 1.0  Label \xBA");
    EXPECT_EQ(Text(6, 15, 34), "\xBA 3.5 x 1.5  Label \xBA");
    EXPECT_EQ(Text(8, 15, 34), "\xBA 5.0 x 1.5  Label \xBA");
    EXPECT_EQ(Text(9, 15, 34), Rule('\xC8', 18, '\xBC'));
    EXPECT_EQ(Attr(6, 16, 6, 33), Chosen);
    EXPECT_EQ(Attr(5, 16, 5, 33), MenuPlain);
    EXPECT_EQ(Attr(7, 16, 8, 33), MenuPlain);
    // The shadow drops from row 5 on the left and lies under the box on row 10.
    EXPECT_TRUE(Blank(ctx_.screen, 4, 13, 4, 14, Panel));
    EXPECT_EQ(Attr(5, 13, 10, 14), Shadow);
    EXPECT_EQ(Attr(10, 13, 10, 32), Shadow);
    // Headings gone, the rest of the rows below the box and the emblem blank.
    EXPECT_TRUE(Blank(ctx_.screen, 11, 11, 14, 41, Panel));
    EXPECT_TRUE(Blank(ctx_.screen, 4, 35, 14, 41, Panel));
    EXPECT_TRUE(Blank(ctx_.screen, 6, 42, 17, 71, Panel));
    // The panel's colours are left selected, not those of the menu.
    EXPECT_EQ(ctx_.screen.Fg(), 0);
    EXPECT_EQ(ctx_.screen.Bg(), 3);
}

TEST_F(MenusTest, PresetSizeShowsOnlyTheEmptyFrameWithTheChosenItem) {
    ChooseSize(3);
    EXPECT_EQ(Number(ctx_.state.menu.labelSize), 3);
    // The preset is cleared as it is used; otherwise the menu could not ask the next time.
    EXPECT_EQ(Number(ctx_.state.presets.presetSize), 0);
    EXPECT_EQ(tp_.keyboard.WaitCount(), 0u);
    EXPECT_EQ(Text(4, 15, 34), Rule('\xC9', 18, '\xBB'));
    for (const int row : {5, 6, 8})
        EXPECT_EQ(Text(row, 15, 34), "\xBA" + Repeat(' ', 18) + "\xBA") << row;
    EXPECT_EQ(Text(7, 15, 34), "\xBA 4.0 x 1.5  Label \xBA");
    EXPECT_EQ(Attr(7, 16, 7, 33), Chosen);
    // The blank rows are 0 on 7, the colours of the empty frame, and not the 8 on 7 of a menu that
    // was really shown.
    EXPECT_EQ(Attr(5, 16, 6, 33), 0x70);
    EXPECT_EQ(Text(9, 15, 34), Rule('\xC8', 18, '\xBC'));

    // Used once: the next time the menu asks.
    ShowMenu(RunSizeMenu);
}

TEST_F(MenusTest, LabelWidthFollowsTheSize) {
    const std::pair<int, int> widths[] = {{1, 57}, {2, 57}, {3, 66}, {4, 80}};
    for (const auto& [size, width] : widths) {
        // Put back before each size so that no width is inherited: without it, size 2 would pass
        // with the 57 left by size 1.
        ctx_.state.menu.labelWidth = 66;
        ChooseSize(size);
        EXPECT_EQ(ctx_.state.menu.labelWidth, width) << size;
    }
}

TEST_F(MenusTest, EscInTheSizeMenuShowsTheMessageThenLeadsToTheExitSequence) {
    tp_.keyboard.Press({Down, Esc});
    // Caught by hand because the reason inside the Unwind is checked as well as its type. A normal
    // return reaches FAIL.
    try {
        RunSizeMenu(ctx_);
        FAIL() << "the size menu returned after Esc";
    } catch (const Unwind& unwind) {
        EXPECT_EQ(unwind.reason, Unwind::Reason::ExitSequence);
    }
    EXPECT_EQ(Number(ctx_.state.menu.labelSize), 0);
    EXPECT_EQ(Text(23, 27, 51), "   Escape was pressed    ");
    EXPECT_EQ(Attr(23, 27, 23, 51), MenuPlain);
    // The pause that keeps the message on the screen is counted by the test clock.
    EXPECT_DOUBLE_EQ(tp_.clock.slept, 0.5);
}

TEST_F(MenusTest, EveryMenuBeepsBeforeAskingWhenSoundIsOn) {
    for (const bool sound : {false, true}) {
        tp_.speaker.tones.clear();
        ctx_.state.settings.soundPrompts = sound;
        // The menus use up their presets, so all three are set again for each round. They answer
        // without keys, and the three menus give one tone each when sound is on.
        ctx_.state.presets.presetSize = LabelSizeOf(1);
        ctx_.state.presets.presetDrive = "A";
        ctx_.state.presets.presetLabelType = LabelTypeOf(1);
        RunSizeMenu(ctx_);
        RunDriveMenu(ctx_);
        RunTypeMenu(ctx_);
        ASSERT_EQ(tp_.speaker.tones.size(), sound ? 3u : 0u);
        for (const auto& tone : tp_.speaker.tones) EXPECT_EQ(tone.hz, 2500);
    }
}

// ---- Drive ----

TEST_F(MenusTest, DriveMenuShowsHeadingFrameAndShadow) {
    ChooseSize(2);
    ShowMenu(RunDriveMenu);
    EXPECT_EQ(Text(5, 33, 55), "  Use CURSOR & ENTER   ");
    EXPECT_EQ(Text(6, 33, 55), "    Keys to Select     ");
    EXPECT_EQ(Text(7, 33, 55), "    Desired  Drive     ");
    EXPECT_EQ(Attr(5, 33, 7, 55), Heading);
    // The hint names F10 here, since Esc does not quit from this menu but returns with choice 0.
    EXPECT_EQ(Text(25, 31, 47), "Press F10 to Quit");
    EXPECT_EQ(Text(8, 33, 55), Rule('\xC9', 21, '\xBB'));
    EXPECT_EQ(Text(11, 33, 55), "\xBA Program Information \xBA");
    EXPECT_EQ(Text(13, 33, 55), Rule('\xC8', 21, '\xBC'));
    EXPECT_EQ(Attr(9, 34, 9, 54), MakeAttr(7, 8));
    EXPECT_EQ(Attr(14, 29, 14, 51), Shadow);
    // The shadow reaches four columns to the left of the box on rows 11 to 13. On rows 8 and 9 the
    // size box extends to column 34, so the shadow in columns 31 and 32 falls on its right part.
    EXPECT_EQ(Attr(11, 29, 13, 32), Shadow);
    EXPECT_EQ(Attr(8, 31, 10, 32), Shadow);
}

TEST_F(MonoMenusTest, DriveMenuPaintsNoShadow) {
    ChooseSize(2);
    ShowMenu(RunDriveMenu);
    // These are the cells that are shadow on a colour display. The size and type menus keep their
    // shadow in monochrome.
    EXPECT_EQ(Attr(14, 29, 14, 51), Panel);
    EXPECT_EQ(Attr(11, 29, 13, 32), Panel);
    EXPECT_EQ(Attr(5, 33, 7, 55), MonoHeading);
}

TEST_F(MenusTest, ChosenDriveBoxRisesAndShrinksToColumns27To41) {
    // The risen box is 13 wide inside instead of 21, so it shows shorter texts than the menu did.
    const char* const items[] = {"\xBA Drive  A:   \xBA", "\xBA Drive  B:   \xBA",
                                 "\xBA Information \xBA", "\xBA Setups      \xBA"};
    for (int choice = 1; choice <= 4; ++choice) {
        ChooseSize(2);
        // Home makes the count of Downs independent of where the bar starts: choice 3 is Home,
        // Down, Down, Enter.
        tp_.keyboard.Press({Home});
        for (int k = 1; k < choice; ++k) tp_.keyboard.Press({Down});
        tp_.keyboard.Press({Enter});
        RunDriveMenu(ctx_);
        ASSERT_EQ(Number(ctx_.state.menu.driveChoice), choice);
        EXPECT_EQ(Text(5, 27, 41), Rule('\xC9', 13, '\xBB'));
        // The top rule is on row 5, so item i is on row 5 + i. One item has the chosen colours,
        // the other three the plain ones.
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(Text(5 + i, 27, 41), items[i - 1]) << choice;
            EXPECT_EQ(Attr(5 + i, 28, 5 + i, 40), i == choice ? Chosen : MenuPlain)
                << choice << " " << i;
        }
        EXPECT_EQ(Text(10, 27, 41), Rule('\xC8', 13, '\xBC'));
        EXPECT_EQ(Attr(5, 27, 10, 27), MenuPlain);
        EXPECT_EQ(Attr(5, 41, 10, 41), MenuPlain);
        // The shadow under the box, two columns to the left; headings and the old box gone.
        EXPECT_EQ(Attr(11, 25, 11, 39), Shadow);
        EXPECT_TRUE(Blank(ctx_.screen, 11, 40, 14, 71, Panel));
        EXPECT_TRUE(Blank(ctx_.screen, 4, 42, 14, 71, Panel));
    }
}

TEST_F(MenusTest, DrivePresetIsTakenWithoutAskingAndCleared) {
    ChooseSize(1);
    // A lower-case letter is accepted: "b" gives choice 2, the same as drive B.
    ctx_.state.presets.presetDrive = "b";
    RunDriveMenu(ctx_);
    EXPECT_EQ(Number(ctx_.state.menu.driveChoice), 2);
    EXPECT_EQ(ctx_.state.presets.presetDrive, "");
    EXPECT_EQ(tp_.keyboard.WaitCount(), 0u);
    // The empty frame stood in for the menu.
    EXPECT_EQ(Text(6, 27, 41), "\xBA" + Repeat(' ', 13) + "\xBA");
    EXPECT_EQ(Text(7, 27, 41), "\xBA Drive  B:   \xBA");
    EXPECT_EQ(Attr(7, 28, 7, 40), Chosen);
}

TEST_F(MenusTest, OtherDrivePresetsAskAndSurviveAnEsc) {
    ChooseSize(1);
    // "C" matches neither drive of the menu, so the menu asks. Esc leaves the preset in place; it
    // is cleared once an item is taken with Enter.
    ctx_.state.presets.presetDrive = "C";
    tp_.keyboard.Press({Down, Esc});
    RunDriveMenu(ctx_);
    EXPECT_EQ(Number(ctx_.state.menu.driveChoice), 0);
    EXPECT_EQ(ctx_.state.presets.presetDrive, "C");
    EXPECT_EQ(Text(8, 33, 55), Rule('\xC9', 21, '\xBB'));  // left as it was

    // The menu is asked again and starts on its first item, so Enter alone gives 1.
    tp_.keyboard.Press({Enter});
    RunDriveMenu(ctx_);
    EXPECT_EQ(Number(ctx_.state.menu.driveChoice), 1);
    EXPECT_EQ(ctx_.state.presets.presetDrive, "");
}

// ---- Label type ----

TEST_F(MenusTest, TypeMenuShowsHeadingShadowAndSevenItems) {
    ShowMenu(RunTypeMenu);
    EXPECT_EQ(Text(4, 45, 69), "   Use CURSOR & ENTER    ");
    EXPECT_EQ(Text(5, 45, 69), "     Keys to Select      ");
    EXPECT_EQ(Text(6, 45, 69), "  Type of Label Desired  ");
    EXPECT_EQ(Attr(4, 45, 6, 69), Heading);
    EXPECT_EQ(Text(7, 45, 69), Rule('\xC9', 23, '\xBB'));
    EXPECT_EQ(Text(8, 45, 69), "\xBA Logo + Notes + Files  \xBA");
    EXPECT_EQ(Text(14, 45, 69), "\xBA      View  Files      \xBA");
    EXPECT_EQ(Text(15, 45, 69), Rule('\xC8', 23, '\xBC'));
    EXPECT_EQ(Attr(8, 46, 8, 68), MakeAttr(7, 8));
    // As with the size menu, the shadow is two columns to the left and one row below, and starts
    // one row below the top of the headings.
    EXPECT_EQ(Attr(16, 43, 16, 67), Shadow);
    EXPECT_EQ(Attr(5, 43, 15, 44), Shadow);
}

TEST_F(MonoMenusTest, TypeMenuStillHasItsShadow) {
    ShowMenu(RunTypeMenu);
    EXPECT_EQ(Attr(16, 43, 16, 67), Shadow);
    EXPECT_EQ(Attr(4, 45, 6, 69), MonoHeading);
}

TEST_F(MenusTest, TypeMenuAnswers) {
    // Up on the first item wraps to the seventh and last.
    tp_.keyboard.Press({Up, Enter});
    RunTypeMenu(ctx_);
    EXPECT_EQ(Number(ctx_.state.menu.labelType), 7);
    tp_.keyboard.Press({Down, Esc});
    RunTypeMenu(ctx_);
    // Esc writes 0 over the 7 of the run before, so an old choice cannot be taken for a new one.
    EXPECT_EQ(Number(ctx_.state.menu.labelType), 0);
}

TEST_F(MenusTest, TypePresetIsTakenOnceWithoutAFrame) {
    ctx_.state.presets.presetLabelType = LabelTypeOf(7);
    RunTypeMenu(ctx_);
    EXPECT_EQ(Number(ctx_.state.menu.labelType), 7);
    EXPECT_EQ(Number(ctx_.state.presets.presetLabelType), 0);
    EXPECT_EQ(tp_.keyboard.WaitCount(), 0u);
    // No frame corner here: unlike the size and drive menus, this one draws no empty frame for a
    // preset. The corner appears in the second run, which has to ask because the preset is gone.
    EXPECT_NE(Text(7, 45, 45), "\xC9");
    ShowMenu(RunTypeMenu);
    EXPECT_EQ(Text(7, 45, 45), "\xC9");
}

}  // namespace
}  // namespace tabry
