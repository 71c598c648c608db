/*
 * Checks the two ways the program can begin: drawing its window on the alternate screen until F10
 * ends it, or answering an option with plain text and exiting.
 */
#include <gtest/gtest.h>

#include "e2e/tabry_session.h"
#include "e2e/terminal_expectations.h"

namespace tabry::e2e {
namespace {

using StartTest = TerminalTest;

TEST_F(StartTest, ShowsTheMainWindowAndF10GivesTheTerminalBack) {
    TabrySession tabry;
    ASSERT_TRUE(ShowsTexts(tabry, MainWindowTexts));
    // ShowsTexts has already waited for the window, so one capture serves all the colour checks.
    const PaneCapture pane = tabry.Capture();
    EXPECT_EQ(pane.At(3, 9).bg, Cyan256);  // the panel, rows 3 to 19, columns 9 to 74
    EXPECT_EQ(pane.At(19, 74).bg, Cyan256);
    EXPECT_EQ(pane.At(20, 7).bg, Black256);  // its shadow
    EXPECT_EQ(pane.At(8, 42).fg, BrightBlue256);
    EXPECT_EQ(pane.At(8, 42).bg, Cyan256);
    EXPECT_TRUE(tabry.AlternateScreen());

    EXPECT_EQ(tabry.QuitWithF10(), 0);
    EXPECT_TRUE(TerminalRestored(tabry));
}

TEST_F(StartTest, HelpAndVersionAnswerWithoutTakingTheScreen) {
    struct Case {
        const char* option;
        const char* line;
    };
    for (const Case& c : {Case{"--help", "\nUsage: tabry [/OPTIONS] [SOURCE_A [SOURCE_B]]\n"},
                          Case{"--version", "\ntabry 1."}}) {
        SessionOptions options;
        options.arguments = {c.option};
        TabrySession tabry(options);
        EXPECT_EQ(tabry.WaitForExit(), 0) << c.option;
        // The expected texts begin with a line break, so they match only at the start of a line;
        // the one put in front lets the very first line match too.
        EXPECT_NE(("\n" + tabry.History()).find(c.line), std::string::npos) << tabry.History();
    }
}

}  // namespace
}  // namespace tabry::e2e
