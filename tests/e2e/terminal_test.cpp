#include <gtest/gtest.h>

#include <csignal>

#include "e2e/tabry_session.h"
#include "e2e/terminal_expectations.h"

namespace tabry::e2e {
namespace {

using TerminalPlatform = TerminalTest;

// The panel's cyan after each palette: default, EGA remap (3 -> 38), monochrome remap (3 -> 7).
constexpr int Orange256 = 214;
constexpr int Grey256 = 248;
// The status indicators are white on blue: blue is 19 by default and the EGA remap's brown
// (1 -> 20) afterwards; the EGA remap's white (7 -> 35) is 73.
constexpr int Blue256 = 19;
constexpr int Brown256 = 130;
// The same entry as Grey256: the monochrome remap turns the panel's colour 3 into 7, which is also
// the colour of the indicator text.
constexpr int White256 = 248;
constexpr int EgaWhite256 = 73;

// F4 switches to the EGA palette and, pressed again, back to CGA; F3 then goes to monochrome. Each
// step waits for the indicator in row 23 before capturing, so the colours read belong to the new
// palette and not to the one before.
TEST_F(TerminalPlatform, F3AndF4RecolourWhatIsOnScreen) {
    TabrySession tabry;
    ASSERT_TRUE(ShowsTexts(tabry, MainWindowTexts));
    // Kept as text only, to compare after the remap: the colours must change while the characters
    // of the row stay the same.
    const std::string emblemRow = tabry.Capture().Row(8);
    ASSERT_EQ(tabry.Capture().At(3, 9).bg, Cyan256);

    tabry.Keys({"F4"});
    ASSERT_TRUE(ShowsTexts(tabry, {{23, 10, "EGA Colors"}}));
    PaneCapture pane = tabry.Capture();
    // Two distant cells of the panel and one under the emblem, so a remap that reached only part
    // of the screen would fail.
    EXPECT_EQ(pane.At(3, 9).bg, Orange256);
    EXPECT_EQ(pane.At(19, 74).bg, Orange256);
    EXPECT_EQ(pane.At(8, 42).bg, Orange256);
    EXPECT_EQ(pane.At(23, 10).fg, EgaWhite256);
    EXPECT_EQ(pane.At(23, 10).bg, Brown256);
    EXPECT_EQ(pane.Row(8), emblemRow);  // recoloured, not redrawn

    tabry.Keys({"F4"});
    ASSERT_TRUE(ShowsTexts(tabry, {{23, 10, "CGA Colors"}}));
    pane = tabry.Capture();
    EXPECT_EQ(pane.At(3, 9).bg, Cyan256);
    EXPECT_EQ(pane.At(23, 10).fg, White256);
    EXPECT_EQ(pane.At(23, 10).bg, Blue256);

    tabry.Keys({"F3"});
    ASSERT_TRUE(ShowsTexts(tabry, {{23, 10, "Monochrome"}}));
    pane = tabry.Capture();
    EXPECT_EQ(pane.At(3, 9).bg, Grey256);
    EXPECT_EQ(pane.At(23, 10).bg, Black256);  // blue becomes black
}

TEST_F(TerminalPlatform, F5ShowsTheSoundIndicator) {
    TabrySession tabry;
    ASSERT_TRUE(ShowsTexts(tabry, MainWindowTexts));
    tabry.Keys({"F5"});
    EXPECT_TRUE(ShowsTexts(tabry, {{24, 10, "Sound On "}}));
    tabry.Keys({"F5"});
    EXPECT_TRUE(ShowsTexts(tabry, {{24, 10, "Sound Off"}}));
}

// Ctrl-S is a key like any other: it holds no output, so the screen answers F5 at once, and
// the shell gets its flow control back afterwards.
TEST_F(TerminalPlatform, CtrlSHoldsNothing) {
    TabrySession tabry;
    ASSERT_TRUE(ShowsTexts(tabry, MainWindowTexts));
    tabry.Keys({"C-s"});
    tabry.Keys({"F5"});
    EXPECT_TRUE(ShowsTexts(tabry, {{24, 10, "Sound On "}}));
    tabry.Keys({"C-q"});
    EXPECT_EQ(tabry.QuitWithF10(), 0);
    EXPECT_TRUE(TerminalRestored(tabry));
}

// One column short is enough to bring up the notice. The way back goes through 80 x 24, which is
// one row short, so both dimensions are taken across the limit before the full size returns.
TEST_F(TerminalPlatform, TooSmallShowsANoticeUntilResizedThenRedraws) {
    TabrySession tabry;
    ASSERT_TRUE(ShowsTexts(tabry, MainWindowTexts));
    const PaneCapture before = tabry.Capture();

    tabry.Resize(79, 25);
    ASSERT_TRUE(ShowsTexts(tabry, {{1, 1, "Tabry needs a terminal of at least 80 x 25."}}));
    tabry.Keys({"F5"});  // not acted on: the screen it would change cannot be seen
    tabry.Resize(80, 24);
    tabry.Resize(80, 25);
    // Compares text only; the colour is checked separately below.
    const auto redrawn = [&before](const PaneCapture& pane) {
        for (int row = 1; row <= 25; ++row) {
            if (pane.Row(row) != before.Row(row)) return false;
        }
        return true;
    };
    // The result is dropped on purpose: if the screen never matches, the row-by-row comparison
    // that follows names the rows that differ.
    tabry.WaitUntil(redrawn);
    const PaneCapture after = tabry.Capture();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(after.Row(row), before.Row(row)) << "row " << row;
    EXPECT_EQ(after.At(3, 9).bg, Cyan256);

    // The program itself carried on untouched: F5 now switches the sound on.
    tabry.Keys({"F5"});
    // Had the F5 sent under the notice been acted on, this second one would have switched the
    // sound off again.
    EXPECT_TRUE(ShowsTexts(tabry, {{24, 10, "Sound On "}}));
}

// The notice breaks between words and keeps "80 x 25." in one piece. At 40 columns the first 34
// characters fit, but the size would need 43, so it moves down whole, although "80 x" alone would
// still fit. At 20 columns "terminal of at least" fills its row exactly. The trailing blanks in
// the expected text check that nothing of the main window is left beside the notice.
TEST_F(TerminalPlatform, TooSmallTheNoticeWrapsToTheWidthAndF10EndsAtOnce) {
    struct Case {
        int columns, rows;
        std::vector<ScreenText> notice;
    };
    const Case cases[] = {
        {40, 10, {{1, 1, "Tabry needs a terminal of at least      "}, {2, 1, "80 x 25."}}},
        {20,
         8,
         {{1, 1, "Tabry needs a       "}, {2, 1, "terminal of at least"}, {3, 1, "80 x 25."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        TabrySession tabry;
        ASSERT_TRUE(ShowsTexts(tabry, MainWindowTexts));
        tabry.Resize(c.columns, c.rows);
        ASSERT_TRUE(ShowsTexts(tabry, c.notice));
        tabry.Keys({"Escape"});  // ignored, as every key but F10
        tabry.Keys({"F10"});
        // WaitForExit rather than QuitWithF10, because under the notice F10 must end the program
        // with no closing screen asking for another key.
        EXPECT_EQ(tabry.WaitForExit(), 0);
        EXPECT_TRUE(TerminalRestored(tabry));
    }
}

// The shell reports a death by signal as 128 plus its number, so SIGTERM gives 143, SIGHUP 129 and
// SIGINT 130. An exit handler that returned an ordinary status would fail here even with the
// terminal restored.
TEST_F(TerminalPlatform, TerminationSignalsGiveTheTerminalBack) {
    struct Case {
        const char* how;
        int signal;
        std::string key;  // typed instead of a signal sent
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, ""}, {"SIGHUP", SIGHUP, ""}, {"Ctrl-C", SIGINT, "C-c"}};
    for (const Case& c : cases) {
        TabrySession tabry;
        ASSERT_TRUE(ShowsTexts(tabry, MainWindowTexts)) << c.how;
        if (c.key.empty()) {
            tabry.Signal(c.signal);
        } else {
            // Typed into the pane, so that Ctrl-C takes the way through the terminal instead of
            // being sent straight to the process.
            tabry.Keys({c.key});
        }
        EXPECT_EQ(tabry.WaitForExit(), 128 + c.signal) << c.how;
        EXPECT_TRUE(TerminalRestored(tabry)) << c.how;
    }
}

// Signals with no meaning for the program: each ends it with the terminal given back.
struct EndingSignal {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores; it must also be unique in the suite.
    const char* name;
    int signal;
};

class EndingSignals : public TerminalTest, public ::testing::WithParamInterface<EndingSignal> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndingSignal; without it a failure would show the parameter as raw bytes.
void PrintTo(const EndingSignal& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(EndingSignals, GiveTheTerminalBack) {
    TabrySession tabry;
    ASSERT_TRUE(ShowsTexts(tabry, MainWindowTexts));
    tabry.Signal(GetParam().signal);
    EXPECT_EQ(tabry.WaitForExit(), 128 + GetParam().signal);
    EXPECT_TRUE(TerminalRestored(tabry));
}

INSTANTIATE_TEST_SUITE_P(Terminal, EndingSignals,
                         ::testing::Values(EndingSignal{"Usr1", SIGUSR1},
                                           EndingSignal{"Usr2", SIGUSR2},
                                           EndingSignal{"Alrm", SIGALRM},
                                           EndingSignal{"Pipe", SIGPIPE},
                                           EndingSignal{"RealTime", SIGRTMIN + 1}),
                         [](const auto& row) { return std::string(row.param.name); });

// By default SIGXFSZ ends a process. Ignoring it means a write beyond the file size limit fails
// with an error the program can handle. The F5 afterwards shows that the program is still running
// and reading keys.
TEST_F(TerminalPlatform, FileSizeLimitSignalIsIgnored) {
    TabrySession tabry;
    ASSERT_TRUE(ShowsTexts(tabry, MainWindowTexts));
    tabry.Signal(SIGXFSZ);
    tabry.Keys({"F5"});
    EXPECT_TRUE(ShowsTexts(tabry, {{24, 10, "Sound On "}}));
    EXPECT_EQ(tabry.QuitWithF10(), 0);
    EXPECT_TRUE(TerminalRestored(tabry));
}

// LC_ALL outranks LANG and the other LC_ variables, so this setting decides the locale whatever
// else the environment holds. The expected texts are still UTF-8, as ScreenText requires, though
// the program itself runs without it.
TEST_F(TerminalPlatform, WithoutUtf8BoxesUseTheLineDrawingSet) {
    SessionOptions options;
    options.environment = {"LC_ALL=C"};
    TabrySession tabry(options);
    // The menu box in single lines, the emblem's blocks and half blocks whole blocks.
    EXPECT_TRUE(ShowsTexts(tabry, {
                                      {8, 15, "┌──────────────────┐"},
                                      {9, 15, "│ 3.5 x 1.0  Label │"},
                                      {13, 15, "└──────────────────┘"},
                                      {8, 42, "█████ █████ █████ █████ █   █"},
                                      {25, 31, "Press Esc to Quit"},
                                  }));
    EXPECT_EQ(tabry.QuitWithF10(), 0);
}

// Two separate ways to lose colour: NO_COLOR on a terminal that has colours, and a terminal type
// that has none. Both must give the same picture.
TEST_F(TerminalPlatform, MonochromeShowsAttributesOnly) {
    struct Case {
        const char* why;
        std::string term;
        std::vector<std::string> environment;
    };
    const Case cases[] = {{"NO_COLOR", "tmux-256color", {"NO_COLOR=1"}},
                          {"no colours", "vt100", {}}};
    for (const Case& c : cases) {
        SessionOptions options;
        options.environment = c.environment;
        options.term = c.term;
        TabrySession tabry(options);
        ASSERT_TRUE(ShowsTexts(tabry, MainWindowTexts)) << c.why;
        const PaneCapture pane = tabry.Capture();
        // The panel (black on white once remapped for monochrome) in reverse video, the emblem
        // (white on black) plain, and no colour anywhere.
        EXPECT_TRUE(pane.At(3, 9).reverse) << c.why;
        EXPECT_FALSE(pane.At(8, 42).reverse) << c.why;
        // All 2000 cells are checked, with ASSERT so that one stray colour stops the test at its
        // first cell instead of reporting thousands.
        for (int row = 1; row <= 25; ++row) {
            for (int col = 1; col <= 80; ++col) {
                ASSERT_EQ(pane.At(row, col).fg, PaneCell::DefaultColour)
                    << c.why << " " << row << "," << col;
                ASSERT_EQ(pane.At(row, col).bg, PaneCell::DefaultColour)
                    << c.why << " " << row << "," << col;
            }
        }
        EXPECT_EQ(tabry.QuitWithF10(), 0) << c.why;
    }
}

}  // namespace
}  // namespace tabry::e2e
