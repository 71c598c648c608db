// What the program meets from outside: a terminal resized under a dialog, signals at any
// step, hostile file names on a directory drive, and printers that are missing, refuse or
// hold writes up.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "e2e/command_process.h"
#include "e2e/expected_labels.h"
#include "e2e/fifo_printer.h"
#include "e2e/held_up_run.h"
#include "e2e/program_steps.h"
#include "e2e/scenario.h"
#include "e2e/terminal_expectations.h"
#include "support/process_ids.h"

namespace tabry::e2e {
namespace {

using Robustness = ScenarioTest;

bool SameCells(const PaneCapture& a, const PaneCapture& b) {
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            const PaneCell& x = a.At(row, col);
            const PaneCell& y = b.At(row, col);
            if (x.glyph != y.glyph || x.fg != y.fg || x.bg != y.bg || x.blink != y.blink)
                return false;
        }
    }
    return true;
}

TEST_F(Robustness, ResizedBelowTheScreenDuringTheNotesTheDialogComesBackWhole) {
    TabrySession& tabry = StartOnWorkDisk();
    const Steps steps(tabry);
    ASSERT_TRUE(steps.ToNotes(4, 4));

    tabry.Type("half typed");
    ASSERT_TRUE(steps.Await({{9, 3, "half typed"}}));
    const PaneCapture before = tabry.Capture();

    tabry.Resize(60, 20);
    ASSERT_TRUE(steps.Await({{1, 1, "Tabry needs a terminal of at least 80 x 25."}}));
    tabry.Resize(80, 25);
    ASSERT_TRUE(tabry.WaitUntil([&](const PaneCapture& pane) { return SameCells(pane, before); }))
        << ShowsTexts(tabry, {{9, 3, "the dialog as it was"}}).message();

    // The field carried on where it was: the next keys continue the line.
    tabry.Type(" and done");
    EXPECT_TRUE(steps.Await({{9, 3, "half typed and done"}}));
}

enum class At { DriveMenu, TitleField, ReadinessPrompt, HeldUpPrint };

struct SignalCase {
    const char* name;
    At at;
    int signal;
};

class SignalsAtEachStep : public ScenarioTest, public ::testing::WithParamInterface<SignalCase> {};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

// Goes to the step where the signal comes.
::testing::AssertionResult ReachStep(const Steps& steps, HeldUpRun& run, At at) {
    if (at == At::HeldUpPrint) return run.StartAndHoldUp(steps);
    if (auto done = steps.ChooseSize(2); !done) return done;
    if (at == At::DriveMenu) return steps.Await({DriveMenuReady});
    if (auto done = steps.ChooseDrive(1); !done) return done;
    if (auto done = steps.ChooseType(5); !done) return done;
    if (at == At::TitleField) return steps.Await({TitleFieldReady});
    LabelFlow flow;
    flow.fileLabels = false;
    return steps.ToReadiness(flow);
}

TEST_P(SignalsAtEachStep, GiveTheTerminalBack) {
    const SignalCase& c = GetParam();
    HeldUpRun run;
    TabrySession tabry(c.at == At::HeldUpPrint ? run.Options() : WithDrives(run.disk.Image()));
    const Steps steps(tabry);
    ASSERT_TRUE(ReachStep(steps, run, c.at));
    if (c.signal == SIGINT) {
        tabry.Keys({"C-c"});  // as the user gives it
    } else {
        tabry.Signal(c.signal);
    }
    EXPECT_EQ(tabry.WaitForExit(), 128 + c.signal);
    EXPECT_TRUE(TerminalRestored(tabry));
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, SignalsAtEachStep,
    ::testing::Values(SignalCase{"TermAtDriveMenu", At::DriveMenu, SIGTERM},
                      SignalCase{"HupAtDriveMenu", At::DriveMenu, SIGHUP},
                      SignalCase{"IntAtDriveMenu", At::DriveMenu, SIGINT},
                      SignalCase{"TermAtTitleField", At::TitleField, SIGTERM},
                      SignalCase{"HupAtTitleField", At::TitleField, SIGHUP},
                      SignalCase{"IntAtTitleField", At::TitleField, SIGINT},
                      SignalCase{"TermAtReadiness", At::ReadinessPrompt, SIGTERM},
                      SignalCase{"HupAtReadiness", At::ReadinessPrompt, SIGHUP},
                      SignalCase{"IntAtReadiness", At::ReadinessPrompt, SIGINT},
                      // While a printer write waits for the printer.
                      SignalCase{"TermWhilePrinting", At::HeldUpPrint, SIGTERM},
                      SignalCase{"IntWhilePrinting", At::HeldUpPrint, SIGINT}),
    [](const auto& row) { return std::string(row.param.name); });

// A signal that ends the program ends its print command too, even one that never reads.
TEST_F(Robustness, ASignalThatEndsTheProgramEndsItsPrintCommand) {
    const FatDisk& disk = WorkDisk();
    const std::filesystem::path pidFile =
        std::filesystem::path(disk.Image()).parent_path() / "command.pid";
    for (const int signal : {SIGTERM, SIGHUP}) {
        std::filesystem::remove(pidFile);
        SessionOptions options = WithDrives(disk.Image());
        options.printer = CommandTellingItsPid(pidFile, "exec sleep 1000");
        TabrySession tabry(options);
        const Steps steps(tabry);
        ASSERT_TRUE(steps.ChooseSize(2));
        ASSERT_TRUE(steps.Await({DriveMenuReady}));
        const pid_t command = AwaitPid(pidFile);
        ASSERT_GT(command, 0);
        tabry.Signal(signal);
        EXPECT_EQ(tabry.WaitForExit(), 128 + signal);
        EXPECT_TRUE(AwaitEnd(command)) << "the command outlived the program, signal " << signal;
    }
}

// Host names that would drive a terminal or a printer if they reached either raw.
const char* const HostileNames[] = {
    "\x1b]0;pwned\x07",     // sets the terminal title
    "\x1b[2J",              // clears the screen
    "bell\x07.txt",         // rings
    "tab\there.doc",        // a control byte inside
    "new\nline",            // a line end inside
    "bad\x9b\xff\xc3.txt",  // not UTF-8; 0x9b is the 8-bit CSI
};

// A file row as the printer gets it: plain characters, spaces and column bars only.
bool PlainRow(const std::string& row) {
    for (const char c : row) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 32 || b > 126) && b != 0xb3) return false;
    }
    return true;
}

// The printer output of a one-label run of `job`, whose names the test does not know: every
// byte but those of the file rows is compared, and each file row must be plain and whole.
::testing::AssertionResult PlainFileRows(LabelJob job, const std::string& got) {
    job.dateText = TodayText();
    const std::string label = LabelBytes(job, 1);
    // The rows follow the body mode after the header and end before the closing ESC T.
    const std::string rowsStart = epson::SI + epson::Spacing18 + epson::Subscript;
    const std::size_t headerEnd = label.rfind(rowsStart) + rowsStart.size();
    const std::string head = StartUpBytes() + SizeChosenBytes(job.size) + ReadyPromptBytes() +
                             GoAheadBytes(Printer::Fx, {}) + label.substr(0, headerEnd);
    const std::string tail = epson::ScriptOff + epson::FF + epson::CRLF;
    if (got.size() < head.size() + tail.size()) return SameBytes(head + tail, got);
    if (auto same = SameBytes(head, got.substr(0, head.size())); !same) return same;
    if (auto same = SameBytes(tail, got.substr(got.size() - tail.size())); !same) return same;
    const std::string rows = got.substr(head.size(), got.size() - head.size() - tail.size());
    const std::size_t width = static_cast<std::size_t>(FileLine(job, 1).size());
    int count = 0;
    for (std::size_t at = 0; at < rows.size(); ++count) {
        const std::size_t end = rows.find(epson::CRLF, at);
        if (end == std::string::npos) return ::testing::AssertionFailure() << "a row without CR LF";
        const std::string row = rows.substr(at, end - at);
        if (row.size() != width || !PlainRow(row))
            return ::testing::AssertionFailure()
                   << "file row " << count + 1 << ": " << Visible(row);
        at = end + 2;
    }
    if (count != FileRows(job.printer, job.size, job.type))
        return ::testing::AssertionFailure() << count << " file rows";
    return ::testing::AssertionSuccess();
}

TEST_F(Robustness, HostileNamesOnADirectoryDriveReachNeitherTerminalNorPrinterRaw) {
    const test::ScratchDir drive;
    for (const char* name : HostileNames) drive.Write(name, "x");
    drive.Write(std::string(196, 'L') + ".txt", "a name of 200 characters");
    drive.Write("\x1b[31mred/inner.txt", "in a directory with a hostile name");
    const auto link = [&](const char* target, const char* name) {
        std::filesystem::create_symlink(target, std::filesystem::path(drive.Path()) / name);
    };
    link("loop2", "loop1");  // a loop of two links
    link("loop1", "loop2");
    link(".", "self");  // a link back to the directory itself
    link("..", "up");   // out of the drive
    const int regularFiles = static_cast<int>(std::size(HostileNames)) + 2;

    TabrySession tabry(WithDrives("/nonexistent", drive.Path()));
    const Steps steps(tabry);
    const std::string title = tabry.PaneTitle();
    ASSERT_TRUE(steps.ChooseSize(4));
    ASSERT_TRUE(steps.ChooseDrive(2));
    // The walk ends and counts exactly the regular files.
    ASSERT_TRUE(steps.Await({TypeMenuReady,
                             {13, 17, "    " + std::to_string(regularFiles) + " File(s) Found"},
                             {14, 19, "  1 Directories Found"}}));

    ASSERT_TRUE(steps.ChooseType(7));
    ASSERT_TRUE(steps.Await({{25, 34, "PRESS  any Key"}}));
    const PaneCapture viewer = tabry.Capture();
    EXPECT_EQ(viewer.Text(1, 1, 31), "    Files shown on the Labels: ");
    for (int row = 2; row <= 3; ++row) {
        // Names in the first two lines of the list (stacked by 2), every cell a plain glyph.
        const std::string text = viewer.Row(row);
        EXPECT_EQ(text.find_first_of("\x1b\x07\n\t"), std::string::npos) << row;
        EXPECT_NE(viewer.Text(row, 1, 13), std::string(13, ' ')) << "row " << row << ": " << text;
    }
    EXPECT_EQ(tabry.PaneTitle(), title);

    tabry.Type("x");
    ASSERT_TRUE(steps.ChooseType(5));
    LabelFlow flow;
    ASSERT_TRUE(steps.ToReadiness(flow));
    ASSERT_TRUE(steps.GoAhead());
    ASSERT_TRUE(steps.Await({ClosingReady}));
    EXPECT_EQ(tabry.PaneTitle(), title);

    LabelJob job;
    job.size = 4;
    job.type = 5;
    job.title = "<- Unnamed Disk ->";
    job.disk.dirs = 1;
    job.disk.names.assign(static_cast<std::size_t>(regularFiles), "X");
    const DiskSpace space = DosSpaceOf(drive.Path());
    job.disk.totalBytes = space.totalBytes;
    job.disk.freeBytes = space.freeBytes;
    EXPECT_TRUE(PlainFileRows(job, tabry.PrinterBytes()));
}

// Names with control bytes written straight into the directory of a FAT image, past what
// mtools would allow: ESC @ would reset the printer in the middle of a label, FF eject it.
TEST_F(Robustness, ControlBytesInFatNamesReachThePrinterPlain) {
    test::FatImage image(360);
    image.Files("", {{"AAAAAAAA.TXT", "x"}, {"BBBBBBBB.TXT", "y"}, {"CCCCCCCC.TXT", "z"}});
    const DiskSpace space = FatSpaceOf(image.Path());
    constexpr std::uint64_t RootDirectory = 5 * 512;  // after the boot sector and two FATs
    constexpr std::uint64_t Entry = 32;
    test::WriteAt(image.Path(), RootDirectory + 1, "\x1b@");
    test::WriteAt(image.Path(), RootDirectory + Entry + 1, "\x07\x0c\x0d\x0a");
    test::WriteAt(image.Path(), RootDirectory + 2 * Entry + 8, "\x1b[J");
    TabrySession& tabry = Start(WithDrives(image.Path()));
    const Steps steps(tabry);

    LabelFlow flow;
    flow.size = 4;
    flow.type = 5;
    ASSERT_TRUE(steps.ToClosingQuestions(flow));
    LabelJob job;
    job.size = 4;
    job.type = 5;
    job.title = "<- Unnamed Disk ->";
    job.disk.names.assign(3, "X");
    job.disk.totalBytes = space.totalBytes;
    job.disk.freeBytes = space.freeBytes;
    EXPECT_TRUE(PlainFileRows(job, tabry.PrinterBytes()));
}

// Notes are the user's own text for the label: on the screen every byte is a glyph, so
// sequences in them drive nothing; the printer gets them as they are.
// On screen they are glyphs; the printer gets each as a `_`, so the notes send no printer command.
TEST_F(Robustness, ControlBytesInDiskNotesShowAsGlyphsAndPrintPlain) {
    const std::vector<std::string> notes = {"\x1b]0;pwned\x07", "\x1b[2J\x1b[H", "bell\x07"};
    std::string file;
    for (const std::string& note : notes) file += note + "\r\n";
    const FatDisk disk(360, WorkLabel, {"", {{"THIS525.TXT", file}}, {}});
    TabrySession& tabry = Start(WithDrives(disk.Image()));
    const Steps steps(tabry);
    const std::string title = tabry.PaneTitle();

    ASSERT_TRUE(steps.ToNotes(2, 6));
    ASSERT_TRUE(steps.Await({{9, 15, "←]0;pwned•"},
                             {10, 15, "←[2J←[H"},
                             {11, 15, "bell•"},
                             {25, 31, "Press F10 to Quit"}}));
    EXPECT_EQ(tabry.PaneTitle(), title);
    ASSERT_TRUE(steps.Notes(7, {}));
    ASSERT_TRUE(steps.Count(1, false, false));
    ASSERT_TRUE(steps.GoAhead());
    ASSERT_TRUE(steps.Await({ClosingReady}));

    LabelJob job;
    job.type = 6;
    job.title = WorkLabel;
    job.notes = notes;
    job.logo = LogoItems();
    job.disk = disk.Facts();
    job.dateText = TodayText();
    EXPECT_TRUE(SameBytes(SessionBytes(job), tabry.PrinterBytes()));
}

struct PrinterCase {
    const char* name;
    enum { MissingDirectory, RefusingDevice, PipeWithoutReader } kind;
};

class FailingPrinters : public ScenarioTest, public ::testing::WithParamInterface<PrinterCase> {};

void PrintTo(const PrinterCase& c, std::ostream* os) {
    *os << c.name;
}

const ScreenText LabelsNotPrinted = {25, 17, " Printer not ready: the labels were not printed "};

// A printer that takes nothing: the program goes on, and tells of the labels it lost.
TEST_P(FailingPrinters, GoOnAndTellTheLabelsWereNotPrinted) {
    const test::ScratchDir scratch;
    std::string printer = scratch.Path() + "/no/such/dir/lpt1.prn";
    if (GetParam().kind == PrinterCase::RefusingDevice) printer = "/dev/full";
    if (GetParam().kind == PrinterCase::PipeWithoutReader) {
        printer = scratch.Path() + "/lpt1.fifo";
        ASSERT_EQ(::mkfifo(printer.c_str(), 0600), 0);
    }
    const FatDisk& disk = WorkDisk();
    SessionOptions options = WithDrives(disk.Image());
    options.printer = printer;
    TabrySession tabry(options);
    const Steps steps(tabry);

    LabelFlow flow;
    flow.type = 5;
    flow.count = 3;
    ASSERT_TRUE(steps.ToRun(flow));
    ASSERT_TRUE(steps.Await({LabelsNotPrinted}));
    ASSERT_TRUE(steps.Await({ClosingReady}));
    const PaneCapture pane = tabry.Capture();
    EXPECT_EQ(pane.Row(25).find("Printer not ready"), std::string::npos) << "the notice went";
    for (int row = 16; row <= 18; ++row) {
        const std::string text = pane.Row(row);
        EXPECT_EQ(text.find("Printing Operation Terminated"), std::string::npos) << text;
    }
    EXPECT_EQ(steps.LeaveThroughClosingQuestions(), 0);
}

// A print queue that stops reading once its pipe is full: the run loses one time-out, not one
// a write, and the rest of the run is dropped at once. The exit then neither waits for it again
// nor tells of it again, and ends it.
TEST_F(Robustness, APrintQueueThatStopsReadingCostsOneTimeOutARun) {
    const test::ScratchDir scratch;
    const std::string pid = scratch.Path() + "/queue.pid";
    const FatDisk disk(1200, ArchiveLabel, ArchiveTree());
    SessionOptions options = WithDrives(disk.Image());
    options.printer = "|echo $$ > '" + pid + "'; exec sleep 1000";
    TabrySession& tabry = Start(options);
    const Steps steps(tabry);
    LabelFlow flow;
    flow.noteLines = 3;
    flow.count = 99;  // far more than the pipe holds
    flow.fileLabels = true;
    ASSERT_TRUE(steps.ToRun(flow));
    // The port's time-out of 10 seconds, and time to spare.
    ASSERT_TRUE(tabry.WaitUntil(
        [](const PaneCapture& pane) {
            return pane.Row(25).find(" Printer not ready: printing stopped after label ") !=
                       std::string::npos ||
                   StandsOnPane(pane, {LabelsNotPrinted});
        },
        std::chrono::seconds(30)));
    ASSERT_TRUE(steps.Await({ClosingReady}));
    tabry.Keys({"F10"});
    ASSERT_TRUE(steps.Await({ClosingScreenReady}));
    tabry.Keys({"Enter"});
    EXPECT_EQ(tabry.WaitForExit(), 0);
    EXPECT_EQ(tabry.History().find("the print did not finish"), std::string::npos);
    ASSERT_GT(test::PidInFile(pid), 0);
    EXPECT_FALSE(test::ProcessRuns(test::PidInFile(pid)));
}

const ScreenText PrintNotFinished = {25, 18, " Printer not ready: the print did not finish "};

// Print commands that take every byte but do not end well: one that ends with an error, and
// one that never ends (it is ended after the time-out). The exit tells of it; the command's own
// message never reaches the screen, and nothing of it outlives the program.
TEST_F(Robustness, APrintCommandThatDoesNotEndWellIsToldAtTheExit) {
    const test::ScratchDir scratch;
    const std::string pid = scratch.Path() + "/command.pid";
    for (const std::string& printer :
         {"|echo $$ > '" + pid + "'; echo 'lp: no such queue' >&2; cat >/dev/null; exit 3",
          "|echo $$ > '" + pid + "'; exec sleep 1000"}) {
        SCOPED_TRACE(printer);
        std::filesystem::remove(pid);
        SessionOptions options = WithDrives(WorkDisk().Image());
        options.printer = printer;
        TabrySession tabry(options);
        const Steps steps(tabry);
        LabelFlow flow;
        flow.type = 5;
        ASSERT_TRUE(steps.ToRun(flow));
        ASSERT_TRUE(steps.Await({ClosingReady}));
        tabry.Type("n");
        ASSERT_TRUE(
            steps.Await({{18, 17, "Would you like to print Labels for a different disk ?"}}));
        tabry.Type("n");
        ASSERT_TRUE(steps.Await({ClosingScreenReady}));
        tabry.Keys({"Enter"});
        ASSERT_TRUE(tabry.WaitUntil(
            [](const PaneCapture& pane) { return StandsOnPane(pane, {PrintNotFinished}); },
            std::chrono::seconds(30)));
        EXPECT_EQ(tabry.WaitForExit(), 0);
        EXPECT_EQ(tabry.History().find("no such queue"), std::string::npos);
        ASSERT_GT(test::PidInFile(pid), 0);
        EXPECT_FALSE(test::ProcessRuns(test::PidInFile(pid)));
    }
}

// F10 while a print waits for its printer ends the wait at once; the exit does not wait for
// that printer again.
TEST_F(Robustness, F10DuringAHeldUpPrintReachesTheClosingScreen) {
    HeldUpRun run;
    TabrySession tabry(run.Options());
    const Steps steps(tabry);
    ASSERT_TRUE(run.StartAndHoldUp(steps));
    tabry.Keys({"F10"});
    ASSERT_TRUE(steps.Await({ClosingScreenReady}));
    tabry.Keys({"Enter"});
    EXPECT_EQ(tabry.WaitForExit(), 0);
    EXPECT_EQ(tabry.History().find("Printer not ready"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Printer, FailingPrinters,
    ::testing::Values(PrinterCase{"MissingDirectory", PrinterCase::MissingDirectory},
                      PrinterCase{"RefusingDevice", PrinterCase::RefusingDevice},
                      PrinterCase{"PipeWithoutReader", PrinterCase::PipeWithoutReader}),
    [](const auto& row) { return std::string(row.param.name); });

// A printer that takes nothing: the pipe's one page is full from the start. Each write then
// waits for the port's time-out, and start-up still reaches the size menu after the first.
TEST_F(Robustness, PrinterThatHoldsEveryWriteUpLetsStartUpGoOnAfterTheTimeOut) {
    FifoPrinter printer;
    const int filler = ::open(printer.Path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(filler, 0);
    const std::string page(4096, 'F');
    ASSERT_EQ(::write(filler, page.data(), page.size()), static_cast<ssize_t>(page.size()));
    SessionOptions options = WithDrives("/nonexistent");
    options.printer = printer.Path();
    TabrySession tabry(options);
    const Steps steps(tabry);

    ASSERT_TRUE(steps.Await({{12, 30, "Turn Your Printer ON"}}));
    // The port's time-out of 10 seconds, and time to spare.
    ASSERT_TRUE(
        tabry.WaitUntil([](const PaneCapture& pane) { return StandsOnPane(pane, MainWindowTexts); },
                        std::chrono::seconds(30)));

    // Once the printer takes bytes again, the printer set-up goes through; the start-up code
    // that timed out is lost.
    EXPECT_EQ(printer.Drain(), page);
    ASSERT_TRUE(steps.ChooseSize(2));
    ASSERT_TRUE(steps.Await({DriveMenuReady}));
    EXPECT_TRUE(printer.DrainUntil([&] { return printer.Drain() == page + SizeChosenBytes(2); }))
        << Visible(printer.Drain().substr(page.size()));
    ::close(filler);
}

}  // namespace
}  // namespace tabry::e2e
