/*
 * Drives CursorMenu with scripted keys and checks the choice it returns, the frame and bar it
 * draws and the colours it leaves selected. Run plays a menu to its answer; ShowAfter lets the
 * keys run out, so that the menu is left in its wait and its drawing can be read from the screen.
 * The menu takes its colours from those kept in ctx_.ui, which the fixture sets before each test.
 */
#include "screen/cursor_menu.h"

#include <gtest/gtest.h>

#include "foundation/context.h"
#include "screen/screen_patterns.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

// The bar has the menu's two colours swapped.
constexpr std::uint8_t Plain = MakeAttr(8, 7);
constexpr std::uint8_t Bar = MakeAttr(7, 8);  // shows as white on black

// The items have 17 characters, so in a menu 18 wide a blank follows them before the right bar.
const std::vector<std::string_view> Sizes = {" 3.5 x 1.0  Label", " 3.5 x 1.5  Label",
                                             " 4.0 x 1.5  Label", " 5.0 x 1.5  Label"};

class CursorMenuTest : public ::testing::Test {
  protected:
    CursorMenuTest() { ctx_.ui.KeepColours({8, 7}); }
    // Runs the menu at row 8, column 15, in the colours kept, with the keys given as one group.
    int Run(std::initializer_list<Key> keys, const std::vector<std::string_view>& items = Sizes,
            int width = 18) {
        // With an empty list nothing is queued here, so a test can press its keys beforehand and
        // then call Run({}).
        if (keys.size() > 0) tp_.keyboard.Press(keys);
        // The width counts the columns between the bars: 18 puts the frame in columns 15 to 34.
        return CursorMenu(ctx_.ui, {8, 15, width, ctx_.ui.KeptColours()}, items);
    }
    // Runs the menu until it waits for a key that never comes, to look at the screen then.
    void ShowAfter(std::initializer_list<Key> keys,
                   const std::vector<std::string_view>& items = Sizes, int width = 18) {
        EXPECT_THROW(Run(keys, items, width), ScriptEnded);
    }
    // The row of the frame that holds item i, between the bars.
    std::string ItemRow(int i, int width = 18) const {
        return ctx_.screen.RowText(8 + i, 16, 15 + width);
    }
    // UniformAttr gives -1 for a mixed row, so a match also shows that the colour covers the full
    // width of the item.
    int ItemAttr(int i, int width = 18) const {
        return UniformAttr(ctx_.screen, 8 + i, 16, 8 + i, 15 + width);
    }

    // ctx_ is built from this platform, so tp_ must stay declared before it.
    TestPlatform tp_;
    Context ctx_{tp_.platform};
};

TEST_F(CursorMenuTest, DrawsTheFrameWithTheBarOnTheFirstItem) {
    // With the pattern laid first, the last check below finds any cell changed outside the frame.
    FillPattern(ctx_.screen);
    ShowAfter({});
    const std::string rule = Repeat('\xCD', 18);
    EXPECT_EQ(ctx_.screen.RowText(8, 15, 34), "\xC9" + rule + "\xBB");
    EXPECT_EQ(ctx_.screen.RowText(9, 15, 34), "\xBA 3.5 x 1.0  Label \xBA");
    EXPECT_EQ(ctx_.screen.RowText(12, 15, 34), "\xBA 5.0 x 1.5  Label \xBA");
    EXPECT_EQ(ctx_.screen.RowText(13, 15, 34), "\xC8" + rule + "\xBC");
    EXPECT_EQ(ItemAttr(1), Bar);
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(ItemAttr(i), Plain) << i;
    // The bars at both sides keep the plain colours, even next to the highlighted item.
    EXPECT_EQ(UniformAttr(ctx_.screen, 8, 15, 13, 15), Plain);
    EXPECT_EQ(UniformAttr(ctx_.screen, 8, 34, 13, 34), Plain);
    EXPECT_TRUE(PatternOutside(ctx_.screen, 8, 15, 13, 34));
}

TEST_F(CursorMenuTest, TrailingEmptyItemsAreNotCounted) {
    // Five items with two empty ones at the end leave three rows, 9 to 11, so the bottom rule is
    // on row 12.
    ShowAfter({}, {" One", "", " Three", "", ""}, 9);
    EXPECT_EQ(ctx_.screen.RowText(10, 15, 25), "\xBA         \xBA");  // an inner empty item counts
    EXPECT_EQ(ctx_.screen.RowText(12, 15, 25), "\xC8" + Repeat('\xCD', 9) + "\xBC");
}

struct Answer {
    const char* name;
    std::vector<Key> keys;
    int choice;
};

// GoogleTest calls this to print the parameter, so a failure shows the case's name instead of its
// raw bytes.
void PrintTo(const Answer& a, std::ostream* os) {
    *os << a.name;
}

class CursorMenuAnswers : public CursorMenuTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(CursorMenuAnswers, GivesTheChoice) {
    const Answer& a = GetParam();
    for (const Key& k : a.keys) tp_.keyboard.Press(k);
    EXPECT_EQ(Run({}), a.choice);
    // The colours must be back after an Enter and after an Esc alike.
    EXPECT_EQ(ctx_.screen.Fg(), 8);
    EXPECT_EQ(ctx_.screen.Bg(), 7);
}

// In HomeAndEnd the bar goes 4, 3, 1, 2. Where other keys are ignored, the first Down has already
// put it on 2 and it stays there. The names become part of the test names, so they may hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Keys, CursorMenuAnswers,
    ::testing::Values(Answer{"EnterTakesTheFirst", {Enter}, 1},
                      Answer{"DownMovesOn", {Down, Down, Enter}, 3},
                      Answer{"UpOnTheFirstWrapsToTheLast", {Up, Enter}, 4},
                      Answer{"DownOnTheLastWrapsToTheFirst", {End, Down, Enter}, 1},
                      Answer{"HomeAndEnd", {End, Up, Home, Down, Enter}, 2},
                      Answer{"LettersDigitsAndOtherKeysAreIgnored",
                             {Down, Ch('x'), Ch('3'), Ext(scan::PgDn), Tab, Enter},
                             2},
                      Answer{"EscAfterMovingGivesZero", {Down, Down, Esc}, 0}),
    [](const auto& answer) { return std::string(answer.param.name); });

TEST_F(CursorMenuTest, TheBarFollowsTheKeysAndLeavesPlainItemsBehind) {
    ShowAfter({Up});
    EXPECT_EQ(ItemAttr(4), Bar);
    EXPECT_EQ(ItemAttr(1), Plain);
    EXPECT_EQ(ItemRow(1), " 3.5 x 1.0  Label ");
}

TEST_F(CursorMenuTest, NeverRemembersThePreviousChoice) {
    EXPECT_EQ(Run({Down, Down, Enter}), 3);
    EXPECT_EQ(Run({Enter}), 1);
}

TEST_F(CursorMenuTest, LongItemsAreCutToTheWidthPlainAndHighlighted) {
    const std::vector<std::string_view> items = {"ABCDEFGHIJKLMNOP", "abcdefghijklmnop"};
    ShowAfter({}, items, 9);
    EXPECT_EQ(ctx_.screen.RowText(9, 15, 25),
              "\xBA"
              "ABCDEFGHI"
              "\xBA");
    EXPECT_EQ(ctx_.screen.RowText(10, 15, 25),
              "\xBA"
              "abcdefghi"
              "\xBA");
    EXPECT_EQ(ItemAttr(1, 9), Bar);

    // A new menu starts on the first item again, and Down redraws both: the first one plain, the
    // second with the bar. The cut must hold in these redraws too, or text would run over the
    // right bar.
    ShowAfter({Down}, items, 9);
    EXPECT_EQ(ctx_.screen.RowText(9, 15, 25),
              "\xBA"
              "ABCDEFGHI"
              "\xBA");
    EXPECT_EQ(ctx_.screen.RowText(10, 15, 25),
              "\xBA"
              "abcdefghi"
              "\xBA");
    EXPECT_EQ(ItemAttr(2, 9), Bar);
}

TEST_F(CursorMenuTest, BlackOnBlackIsShownAsWhiteOnBlack) {
    ctx_.ui.KeepColours({0, 0});
    ShowAfter({Down});
    // The menu changes the kept foreground itself from 0 to 7, and the bar is again the swapped
    // pair, 0 on 7.
    EXPECT_EQ(ctx_.ui.Kept().currentFg, 7);
    EXPECT_EQ(ItemAttr(1), MakeAttr(7, 0));
    EXPECT_EQ(ItemAttr(2), MakeAttr(0, 7));
    EXPECT_EQ(UniformAttr(ctx_.screen, 8, 15, 8, 34), MakeAttr(7, 0));
}

TEST_F(CursorMenuTest, FunctionKeysActWhileItWaitsAndNeverReachTheMenu) {
    ctx_.functionKeys.Arm(FunctionKey::F5, [this] {
        ctx_.state.settings.soundPrompts = !ctx_.state.settings.soundPrompts;
    });
    ctx_.functionKeys.Arm(FunctionKey::F2, [this] { ctx_.screen.SelectColours(14, 1); });
    // Down puts the bar on item 2; F5 and F2 run their handlers without moving it or ending the
    // menu, so Enter gives 2.
    EXPECT_EQ(Run({Down, F(5), F(2), Enter}), 2);
    EXPECT_TRUE(ctx_.state.settings.soundPrompts);
    // The F2 handler selected 14 on 1 during the wait, yet the menu leaves its own colours
    // selected.
    EXPECT_EQ(ctx_.screen.Fg(), 8);
    EXPECT_EQ(ctx_.screen.Bg(), 7);
}

}  // namespace
}  // namespace tabry
