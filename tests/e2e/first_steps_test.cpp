// A new user's first steps: a disk named on the command line, a terminal window of the usual
// 80 x 24, a machine without a floppy drive.

#include <gtest/gtest.h>

#include "e2e/expected_labels.h"
#include "e2e/program_steps.h"
#include "e2e/scenario.h"
#include "e2e/terminal_expectations.h"
#include "support/pty_program.h"

namespace tabry::e2e {
namespace {

using FirstSteps = ScenarioTest;

// What the pane and its history show, the lines that wrapped at its edge joined again.
std::string Unwrapped(const std::string& history) {
    std::string joined;
    for (const char c : history)
        if (c != '\n') joined.push_back(c);
    return joined;
}

// The source on the command line is drive A, in place of TABRY_DRIVE_A; the option string
// beside it keeps its places.
TEST_F(FirstSteps, ASourceOnTheCommandLineIsDriveA) {
    const FatDisk& disk = WorkDisk();
    SessionOptions options = WithDrives("/nonexistent");
    options.arguments = {disk.Image(), "/R2A"};
    TabrySession& tabry = Start(options);
    const Steps steps(tabry);

    ASSERT_TRUE(steps.Await({{6, 48, "Searching Disk"}}));
    LabelFlow flow;
    flow.size = flow.drive = 0;
    flow.type = 4;
    flow.noteLines = 4;
    flow.notes = {"Named"};
    ASSERT_TRUE(steps.ToClosingQuestions(flow));

    LabelJob job = WorkJob(disk, 2, 4);
    job.notes = flow.notes;
    job.horizontalRule = '-';
    job.verticalRule = '|';
    EXPECT_TRUE(SameBytes(SessionBytes(job), tabry.PrinterBytes()));
}

TEST_F(FirstSteps, ADriveThatCouldNotBeOpenedIsNamedOnceTheTerminalIsBack) {
    const test::ScratchDir empty;
    const std::string missing = empty.Path() + "/fd0";
    TabrySession tabry(WithDrives(missing));
    const Steps steps(tabry);
    ASSERT_TRUE(steps.ChooseSize(1));
    ASSERT_TRUE(steps.ChooseDrive(1));
    ASSERT_TRUE(steps.Await({{15, 23, "Disk is blank or Drive door is open"}}));
    tabry.Type("x");
    ASSERT_TRUE(steps.Await(MainWindowTexts));
    EXPECT_EQ(tabry.QuitWithF10(), 0);
    EXPECT_NE(Unwrapped(tabry.History())
                  .find("tabry: drive A: could not open '" + missing +
                        "' (No such file or directory); name a disk image, device or "
                        "folder with 'tabry disk.img' or TABRY_DRIVE_A"),
              std::string::npos)
        << tabry.History();
}

// tmux does not grow when asked: the notice tells the size the window has and the one it needs,
// from the terminal's own size, whatever LINES and COLUMNS say.
TEST_F(FirstSteps, An80By24WindowIsToldItsSizeWhateverLinesAndColumnsSay) {
    SessionOptions options;
    options.rows = 24;
    options.environment = {"LINES=25", "COLUMNS=80"};
    TabrySession tabry(options);
    ASSERT_TRUE(ShowsTexts(
        tabry,
        {{1, 1, "Tabry needs a terminal of at least 80 x 25. This one is 80 x 24. Make the window"},
         {2, 1, "larger (or its font smaller); F10 quits."}}));
    tabry.Resize(80, 25);
    EXPECT_TRUE(ShowsTexts(tabry, MainWindowTexts));
}

TEST_F(FirstSteps, ExportedColumnsAndLinesDoNotStretchTheScreen) {
    SessionOptions options;
    options.environment = {"LINES=60", "COLUMNS=132"};
    TabrySession tabry(options);
    ASSERT_TRUE(ShowsTexts(tabry, MainWindowTexts));
    tabry.Resize(79, 25);
    EXPECT_TRUE(ShowsTexts(tabry, {{1, 1, "Tabry needs a terminal of at least 80 x 25."}}));
}

std::vector<std::string> PtyEnvironment(const std::string& directory) {
    return {"PATH=/usr/bin:/bin", "TERM=xterm", "LC_ALL=C.UTF-8",
            "TABRY_LPT1=" + directory + "/lpt1.prn", "TABRY_DRIVE_A=/nonexistent"};
}

// A terminal that honours the window-size request grows and shows the program; the request is
// sent once.
TEST(FirstStepsOnAPty, ASmallTerminalIsAskedToGrowOnce) {
    const test::ScratchDir directory;
    directory.Write("WIDELOGO.TXT", StandardLogo());
    test::PtyProgram program({TABRY_BINARY}, directory.Path(), PtyEnvironment(directory.Path()),
                             false, 24);
    constexpr std::string_view Request = "\x1b[8;25;80t";
    std::string output;
    for (int wait = 0; wait < 100 && output.find(Request) == std::string::npos; ++wait) {
        program.Settle(std::chrono::milliseconds(20), std::chrono::milliseconds(100));
        output += program.TakeOutput();
    }
    ASSERT_NE(output.find(Request), std::string::npos);
    program.Resize(25, 80);
    EXPECT_TRUE(program.WaitForText("Press Esc to Quit", std::chrono::seconds(10)));
    program.Resize(24, 80);
    EXPECT_TRUE(program.WaitForText("This one is 80 x 24.", std::chrono::seconds(10)));
    output += program.TakeOutput();
    EXPECT_EQ(output.find(Request), output.rfind(Request));
    program.Type("\x1b[21~");  // F10
    EXPECT_EQ(program.Finish(std::chrono::seconds(10)).status, 0);
}

// An unknown TERM is quoted cut short, and nothing of it can act on the terminal.
TEST(FirstStepsOnAPty, AnUnusableTermIsQuotedCutShort) {
    const test::ScratchDir directory;
    std::vector<std::string> environment = PtyEnvironment(directory.Path());
    environment[1] = "TERM=" + std::string(100, 'x') + "\x1b[2J";
    test::PtyProgram program({TABRY_BINARY}, directory.Path(), environment);
    EXPECT_EQ(program.Finish(std::chrono::seconds(10)).status, 2);
    EXPECT_EQ(program.TakeOutput(),
              "tabry: cannot use the terminal type \"" + std::string(40, 'x') + "...\"\r\n");
}

}  // namespace
}  // namespace tabry::e2e
