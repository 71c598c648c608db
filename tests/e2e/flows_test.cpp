// The ways through the program besides the plain label run: presets on the command line, a
// disk without a volume label but with a notes file, directory drives, blank disks and empty
// drives, the missing logo file, the file viewer, the help screen, and keys that interrupt a
// print run or leave the program early.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "e2e/expected_labels.h"
#include "e2e/held_up_run.h"
#include "e2e/program_steps.h"
#include "e2e/scenario.h"
#include "e2e/terminal_expectations.h"

namespace tabry::e2e {
namespace {

using Flows = ScenarioTest;

const ScreenText BlankDisk = {15, 23, "Disk is blank or Drive door is open"};
const ScreenText RestartHint = {16, 24, "Any key will restart this program"};
const ScreenText Terminated = {18, 26, " Printing Operation Terminated "};

// The screen glyphs of a CP437 text that holds ASCII, rules and bars.
std::string OnScreen(const std::string& cp437) {
    std::string out;
    for (const char c : cp437) {
        if (c == '\xb3') {
            out += "│";
        } else if (c == '\xc4') {
            out += "─";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool SameRows(const PaneCapture& a, const PaneCapture& b) {
    for (int row = 1; row <= 25; ++row) {
        if (a.Row(row) != b.Row(row)) return false;
    }
    return true;
}

TEST_F(Flows, PresetsSkipTheMenusAndPlainRulesReachTheLabel) {
    const FatDisk& disk = WorkDisk();
    TabrySession& tabry = StartOnWorkDisk({"/R2A"});
    const Steps steps(tabry);

    // No size menu and no drive menu: the scan runs at once.
    ASSERT_TRUE(steps.Await({{6, 48, "Searching Disk"}}));
    LabelFlow flow;
    flow.size = flow.drive = 0;
    flow.type = 4;
    flow.noteLines = 4;
    flow.notes = {"Preset"};
    ASSERT_TRUE(steps.ToClosingQuestions(flow));

    LabelJob job = WorkJob(disk, 2, 4);
    job.notes = flow.notes;
    job.horizontalRule = '-';
    job.verticalRule = '|';
    EXPECT_TRUE(SameBytes(SessionBytes(job), tabry.PrinterBytes()));

    // The presets were used once: the next disk is chosen in the drive menu.
    tabry.Type("n");
    ASSERT_TRUE(steps.Await({{18, 17, "Would you like to print Labels for a different disk ?"}}));
    tabry.Type("y");
    EXPECT_TRUE(steps.Await({DriveMenuReady}));
}

TEST_F(Flows, LqPresetsWithoutSortingComeBackAfterARestart) {
    const FatDisk& disk = WorkDisk();
    TabrySession& tabry = StartOnWorkDisk({"/Q7aX6"});
    const Steps steps(tabry);

    // Size 2 without sound, drive a, no sorting, type 6: straight to the title dialog.
    ASSERT_TRUE(steps.Await({{8, 48, "Files left unsorted"}, {12, 48, "Stacking Files"}}));
    ASSERT_TRUE(steps.Await({TitleFieldReady}));
    EXPECT_EQ(tabry.Capture().Text(6, 14, 60),
              " Printing  3.5 x 1.5  Label with      Only  Notes     " + std::string(6, ' '));

    tabry.Keys({"F9"});
    ASSERT_TRUE(steps.Await({{8, 48, "Files left unsorted"}}));
    ASSERT_TRUE(steps.Await({TitleFieldReady}));
    const std::string started = StartUpBytes() + SizeChosenBytes(2);
    EXPECT_TRUE(SameBytes(started + started, tabry.PrinterBytes()));

    LabelFlow flow;
    flow.noteLines = 7;
    flow.notes = {"LQ notes"};
    flow.fileLabels = false;
    ASSERT_TRUE(steps.ToReadiness(flow));
    ASSERT_TRUE(steps.GoAhead());
    ASSERT_TRUE(steps.Await({ClosingReady}));
    LabelJob job = WorkJob(disk, 2, 6);
    job.printer = Printer::Lq;
    job.notes = flow.notes;
    EXPECT_TRUE(SameBytes(started + SessionBytes(job), tabry.PrinterBytes()));
}

TEST_F(Flows, UnsortedAndUnstackedFilesRunAcrossTheLinesInDiskOrder) {
    const FatDisk& disk = WorkDisk();
    TabrySession& tabry = StartOnWorkDisk({"/R1AU5"});
    const Steps steps(tabry);

    ASSERT_TRUE(steps.Await({{8, 48, "Files left unsorted"}, {12, 48, "Files Not Stacked"}}));
    LabelFlow flow;
    flow.size = flow.drive = flow.type = 0;
    ASSERT_TRUE(steps.ToClosingQuestions(flow));

    LabelJob job = WorkJob(disk, 1, 5);
    job.disk = disk.Facts(false);
    job.stacked = false;
    job.horizontalRule = '-';
    job.verticalRule = '|';
    ASSERT_EQ(job.disk.names.front(), "README.TXT");
    EXPECT_TRUE(SameBytes(SessionBytes(job), tabry.PrinterBytes()));
}

// THIS525.TXT: a comma splits a line, quotes keep commas and leading spaces, plain leading
// spaces go, an empty line is an empty note, a note longer than the label is cut, the tenth
// item is the library code, the twelfth is not read.
const char* const NotesFile =
    "Games, utilities\r\n"
    "\"  Quoted, with commas\"\r\n"
    "   indented plain\r\n"
    "\r\n"
    "A note of sixty characters that is longer than a small label\r\n"
    "Seventh\r\n"
    "Eighth\r\n"
    "Ninth\r\n"
    "DSK042 is the tenth item\r\n"
    "Eleventh\r\n"
    "Twelfth\r\n";
const std::vector<std::string> NotesItems = {
    "Games",          "utilities", "  Quoted, with commas",
    "indented plain", "",          "A note of sixty characters that is longer than a small label",
    "Seventh"};

// Drive A on the image, or on the image written as an archive.
void RunUnnamedDiskWithNotesFile(const std::optional<test::ArchiveType>& archive) {
    const FatDisk disk(360, "", {"", {{"PROGRAM.EXE"}, {"THIS525.TXT", NotesFile}}, {}});
    TabrySession tabry(WithDrives(archive ? disk.Archive(*archive) : disk.Image()));
    const Steps steps(tabry);

    ASSERT_TRUE(steps.ChooseSize(2));
    ASSERT_TRUE(steps.ChooseDrive(1));
    ASSERT_TRUE(steps.Await({{14, 48, "Reading Disk Notes"}}));
    ASSERT_TRUE(steps.ChooseType(6));
    ASSERT_TRUE(steps.Await({{8, 15, "The name of the disk in Drive A: is <- Unnamed Disk ->"},
                             {10, 51, "<- Unnamed Disk ->"}}));
    ASSERT_TRUE(steps.Title(std::nullopt));
    ASSERT_TRUE(steps.Await({{14, 15, "Do you want a library reference on the label?"}}));
    tabry.Type("y");
    ASSERT_TRUE(
        steps.Await({{16, 15, "Use what 6 Alphanumeric characters ? "}, {16, 61, "DSK042"}}));
    tabry.Keys({"Enter"});
    ASSERT_TRUE(steps.Await({{18, 15, "Is this the CODE you want to use? (Y/N)"}}));
    tabry.Type("y");

    // The seven lines of the box hold the first seven items, the long one cut to 53.
    std::vector<ScreenText> shown = {NotesReady};
    for (int k = 0; k < 7; ++k)
        shown.push_back({9 + k, 15, NotesItems[static_cast<std::size_t>(k)].substr(0, 53)});
    ASSERT_TRUE(steps.Await(shown));
    ASSERT_TRUE(steps.Notes(7, {}));
    // A label without file rows still offers file labels for the files.
    ASSERT_TRUE(steps.Count(1, false, false));
    ASSERT_TRUE(steps.GoAhead());
    ASSERT_TRUE(steps.Await({ClosingReady}));

    LabelJob job = WorkJob(disk, 2, 6);
    job.title = "<- Unnamed Disk ->";
    job.code = "DSK042";
    job.notes = NotesItems;
    EXPECT_TRUE(SameBytes(SessionBytes(job), tabry.PrinterBytes()));
}

TEST_F(Flows, UnnamedDiskWithNotesFile) {
    RunUnnamedDiskWithNotesFile(std::nullopt);
}

class ArchiveFlows : public ScenarioTest, public ::testing::WithParamInterface<test::ArchiveType> {
  protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (IsSkipped()) return;
        if (!test::DsktransAvailable()) GTEST_SKIP() << "dsktrans missing (libdsk-utils)";
    }
};

TEST_P(ArchiveFlows, UnnamedDiskWithNotesFile) {
    RunUnnamedDiskWithNotesFile(GetParam());
}

// The archive ends after cylinder 40 of the 1.2 MB disk: directory LATE, which lies beyond
// the large file, cannot be read; it is counted, and the label lists every other file.
TEST_P(ArchiveFlows, ADamagedArchiveGivesThePartialListing) {
    const DiskTree late{"LATE", {{"L1.TXT"}, {"L2.TXT"}}, {}};
    const DiskTree root{"",
                        {{"README.TXT"}, {"A.TXT"}},
                        {{"EARLY", {{"E.TXT"}}, {}},
                         {"FILL", {{"FILL.DAT", std::string(700 * 1024, 'f')}}, {}},
                         late}};
    const FatDisk disk(1200, "PARTIAL", root);
    const std::string archive = disk.Image() + "-partial.bin";
    test::ConvertImage(disk.Image(), GetParam(), archive, {"-last", "40"});
    TabrySession tabry(WithDrives(archive));
    const Steps steps(tabry);

    LabelFlow flow;
    flow.type = 5;
    ASSERT_TRUE(steps.ToClosingQuestions(flow));
    LabelJob job = WorkJob(disk, 2, 5);
    std::erase_if(job.disk.names, [](const std::string& n) { return n[0] == 'L'; });
    EXPECT_TRUE(SameBytes(SessionBytes(job), tabry.PrinterBytes()));
}

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveFlows,
                         ::testing::Values(test::ImageDisk, test::TeleDisk, test::CopyQm),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Flows, DirectoryDriveAfterLeavingTheDriveMenuWithEsc) {
    const test::ScratchDir drive;
    drive.Write("readme.txt", "read me");
    drive.Write("setup.exe", "MZ");
    drive.Write(".profile", "hidden");
    drive.Write("data/a.dat", "a");
    drive.Write("data/b.dat", "b");
    drive.Write("data/deep/c.dat", "c");
    drive.Write("empty/.keep", "");
    drive.Write("this525.txt", "Kept in a directory\r\n");
    TabrySession tabry(WithDrives("/nonexistent", drive.Path()));
    const Steps steps(tabry);

    ASSERT_TRUE(steps.ChooseSize(3));
    ASSERT_TRUE(steps.Await({DriveMenuReady}));
    tabry.Keys({"Escape"});
    ASSERT_TRUE(steps.ChooseSize(3));
    ASSERT_TRUE(steps.ChooseDrive(2));
    ASSERT_TRUE(steps.ChooseType(1));
    ASSERT_TRUE(steps.Await({{8, 15, "The name of the disk in Drive B: is <- Unnamed Disk ->"}}));
    LabelFlow flow;
    flow.noteLines = 3;
    ASSERT_TRUE(steps.ToReadiness(flow));
    ASSERT_TRUE(steps.GoAhead());
    ASSERT_TRUE(steps.Await({ClosingReady}));

    LabelJob job;
    job.size = 3;
    job.type = 1;
    job.title = "<- Unnamed Disk ->";
    job.logo = LogoItems();
    job.notes = {"Kept in a directory"};
    job.dateText = TodayText();
    job.disk.dirs = 3;
    job.disk.names =
        SortedNames({"README.TXT", "SETUP.EXE", "THIS525.TXT", "A.DAT", "B.DAT", "C.DAT"});
    const DiskSpace space = DosSpaceOf(drive.Path());
    job.disk.totalBytes = space.totalBytes;
    job.disk.freeBytes = space.freeBytes;
    const std::string expected = StartUpBytes() + SizeChosenBytes(3) + SizeChosenBytes(3, true) +
                                 ReadyPromptBytes() + GoAheadBytes(Printer::Fx, {}) + RunBytes(job);
    EXPECT_TRUE(SameBytes(expected, tabry.PrinterBytes()));
}

TEST_F(Flows, MoreLabelsForTheSameDiskStartANewCountWithTheSameTitle) {
    const FatDisk& disk = WorkDisk();
    TabrySession& tabry = StartOnWorkDisk();
    const Steps steps(tabry);

    LabelFlow flow;
    flow.type = 5;
    flow.newTitle = "SAME TITLE";
    flow.master = true;
    ASSERT_TRUE(steps.ToClosingQuestions(flow));
    LabelJob first = WorkJob(disk, 2, 5);
    first.title = "SAME TITLE";
    first.master = true;
    const std::string firstRun = SessionBytes(first);
    ASSERT_TRUE(SameBytes(firstRun, tabry.PrinterBytes()));

    tabry.Type("y");
    // The count field offers the last count with the cursor on its digit: one digit replaces it.
    ASSERT_TRUE(steps.Await({CountReady, {10, 62, " 1"}}));
    tabry.Type("2");
    ASSERT_TRUE(steps.Await({{12, 17, "Is one label for the original Master Disk? (Y/N)"}}));
    tabry.Type("n");
    ASSERT_TRUE(steps.GoAhead());
    ASSERT_TRUE(steps.Await({ClosingReady}));
    LabelJob second = first;
    second.master = false;
    second.count = 2;
    EXPECT_TRUE(
        SameBytes(firstRun + ReadyPromptBytes() + GoAheadBytes(Printer::Fx, {}) + RunBytes(second),
                  tabry.PrinterBytes()));
}

TEST_F(Flows, EscStepsBackFromTheTitleToTheTypeMenuAndOnToTheDriveMenu) {
    TabrySession& tabry = StartOnWorkDisk();
    const Steps steps(tabry);

    ASSERT_TRUE(steps.ChooseSize(2));
    ASSERT_TRUE(steps.ChooseDrive(1));
    ASSERT_TRUE(steps.Await({TypeMenuReady}));
    const PaneCapture typeMenu = tabry.Capture();
    ASSERT_TRUE(steps.ChooseType(2));
    ASSERT_TRUE(steps.Await({TitleFieldReady}));
    tabry.Keys({"Escape"});
    // The disk is not read again: the screen the scan left, with the type menu on it.
    ASSERT_TRUE(tabry.WaitUntil([&](const PaneCapture& pane) { return SameRows(pane, typeMenu); }));
    tabry.Keys({"Escape"});
    ASSERT_TRUE(steps.Await({DriveMenuReady}));
    EXPECT_TRUE(SameBytes(StartUpBytes() + SizeChosenBytes(2), tabry.PrinterBytes()));
}

// A print queue that takes its time: the bytes wait in the pipe, and the program, once it has
// closed the pipe at the end, gives the command time to finish.
TEST_F(Flows, CommandPrinterThatSleepsGetsEveryByte) {
    const FatDisk& disk = WorkDisk();
    const test::ScratchDir queue;
    const std::string spooled = queue.Path() + "/spooled.prn";
    SessionOptions options = WithDrives(disk.Image());
    options.printer = "|sleep 1; cat > '" + spooled + "'";
    TabrySession tabry(options);
    const Steps steps(tabry);

    LabelFlow flow;
    flow.type = 5;
    flow.count = 3;
    ASSERT_TRUE(steps.ToClosingQuestions(flow));
    EXPECT_EQ(steps.LeaveThroughClosingQuestions(), 0);
    LabelJob job = WorkJob(disk, 2, 5);
    job.count = 3;
    EXPECT_TRUE(SameBytes(SessionBytes(job) + ExitBytes(), test::ReadWholeFile(spooled)));
}

// N at the title question offers the title again; Esc at the readiness prompt goes back to
// the count with F6 working again, and the title line is composed afresh for the date setting.
TEST_F(Flows, TitleAskedAgainAndDateSwitchedOffAfterEscAtTheReadinessPrompt) {
    const FatDisk& disk = WorkDisk();
    TabrySession& tabry = StartOnWorkDisk();
    const Steps steps(tabry);

    ASSERT_TRUE(steps.ChooseSize(3));
    ASSERT_TRUE(steps.ChooseDrive(1));
    ASSERT_TRUE(steps.ChooseType(5));
    ASSERT_TRUE(steps.Await({TitleFieldReady}));
    tabry.Keys({"M-c"});
    tabry.Type("FIRST");
    tabry.Keys({"Enter"});
    ASSERT_TRUE(steps.Await({{12, 15, "Is this the TITLE you want to use? (Y/N)"}}));
    tabry.Type("n");
    ASSERT_TRUE(steps.Await({TitleFieldReady, {10, 51, "FIRST             "}}));
    LabelFlow flow;
    flow.newTitle = "SECOND";
    flow.master = true;
    ASSERT_TRUE(steps.ToReadiness(flow));

    tabry.Keys({"Escape"});
    ASSERT_TRUE(steps.Await({CountReady, {10, 62, " 1"}}));
    tabry.Keys({"F6"});
    ASSERT_TRUE(steps.Await({{24, 65, "Date Off"}}));
    tabry.Keys({"Enter"});
    ASSERT_TRUE(steps.Await({{12, 17, "Is one label for the original Master Disk? (Y/N)"}}));
    tabry.Type("y");
    ASSERT_TRUE(steps.GoAhead());
    ASSERT_TRUE(steps.Await({ClosingReady}));

    LabelJob job = WorkJob(disk, 3, 5);
    job.title = "SECOND";
    job.master = true;
    job.date = false;
    EXPECT_TRUE(SameBytes(StartUpBytes() + SizeChosenBytes(3) + ReadyPromptBytes() +
                              ReadyPromptBytes() + GoAheadBytes(Printer::Fx, {}) + RunBytes(job),
                          tabry.PrinterBytes()));
}

// An Esc that is waiting when the walk polls the keyboard ends the program there, with no
// exit sequence. The printer file keeps the bytes of an earlier run; this run's follow them.
TEST_F(Flows, EscTypedAheadOfTheWalkEndsTheProgram) {
    const FatDisk& disk = WorkDisk();
    const test::ScratchDir spool;
    const std::string printer = spool.Write("lpt1.prn", "bytes of an earlier run");
    SessionOptions options = WithDrives(disk.Image());
    options.printer = printer;
    TabrySession tabry(options);
    const Steps steps(tabry);

    ASSERT_TRUE(steps.ChooseSize(1));
    ASSERT_TRUE(steps.Await({DriveMenuReady}));
    tabry.Keys({"Enter", "Escape"});
    EXPECT_EQ(tabry.WaitForExit(), 0);
    EXPECT_TRUE(TerminalRestored(tabry));
    EXPECT_TRUE(SameBytes("bytes of an earlier run" + StartUpBytes() + SizeChosenBytes(1),
                          test::ReadWholeFile(printer)));
}

// Leaving a colour picker with Esc keeps the colour chosen before; the others change.
TEST_F(Flows, ColourPickerLeftWithEscKeepsTheEarlierColour) {
    const FatDisk& disk = WorkDisk();
    TabrySession& tabry = StartOnWorkDisk({"/Q"});
    const Steps steps(tabry);

    ASSERT_TRUE(steps.ChooseSize(2));
    ASSERT_TRUE(steps.SpecialSetups(true, InkColours{1, 2, 6}));
    ASSERT_TRUE(steps.SpecialSetups(true, InkColours{-1, 4, 5}));
    LabelFlow flow;
    flow.size = 0;
    flow.type = 5;
    ASSERT_TRUE(steps.ToClosingQuestions(flow));
    LabelJob job = WorkJob(disk, 2, 5);
    job.printer = Printer::Lq;
    job.colours = {1, 4, 5};
    EXPECT_TRUE(SameBytes(SessionBytes(job), tabry.PrinterBytes()));
}

// With sound prompts on, the readiness prompt ends with a rising sweep; an Esc typed right
// after the key that ended the prompt is dropped with everything else typed ahead, so it never
// reaches the run.
TEST_F(Flows, KeysTypedAheadOfTheRunAreDropped) {
    const FatDisk& disk = WorkDisk();
    TabrySession& tabry = StartOnWorkDisk();
    const Steps steps(tabry);

    ASSERT_TRUE(steps.Await({SizeMenuReady}));
    tabry.Keys({"F5"});
    ASSERT_TRUE(steps.Await({{24, 10, "Sound On "}}));
    ASSERT_TRUE(steps.ChooseSize(2));
    ASSERT_TRUE(steps.ChooseDrive(1));
    ASSERT_TRUE(steps.ChooseType(5));
    LabelFlow flow;
    flow.count = 3;
    ASSERT_TRUE(steps.ToReadiness(flow));
    tabry.Keys({"Space", "Escape"});
    ASSERT_TRUE(steps.Await({ClosingReady}));
    LabelJob job = WorkJob(disk, 2, 5);
    job.count = 3;
    EXPECT_TRUE(SameBytes(SessionBytes(job), tabry.PrinterBytes()));
}

struct BlankCase {
    const char* name;
    enum { LabelAndHiddenFile, MissingPath, EmptyDirectory, Archive } drive;
    // An archive drive: a file of the fuzz corpus (one that makes libdsk crash) or these bytes,
    // under this file name.
    std::string corpusFile = "";
    std::string bytes = "";
    std::string fileName = "drive.bin";
};

class BlankDrives : public ScenarioTest, public ::testing::WithParamInterface<BlankCase> {};

void PrintTo(const BlankCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(BlankDrives, WarnAndRestartOnAKey) {
    const test::ScratchDir empty;
    std::optional<FatDisk> disk;
    std::string path = empty.Path();
    if (GetParam().drive == BlankCase::LabelAndHiddenFile) {
        disk.emplace(360, "NOTHING", DiskTree{"", {{"IO.SYS", "x", "+h"}}, {}});
        path = disk->Image();
    } else if (GetParam().drive == BlankCase::MissingPath) {
        path = empty.Path() + "/no/such/drive";
    } else if (GetParam().drive == BlankCase::Archive) {
        const std::string& corpus = GetParam().corpusFile;
        path = empty.Write(GetParam().fileName,
                           corpus.empty() ? GetParam().bytes
                                          : test::ReadWholeFile(std::string(TABRY_SOURCE_DIR) +
                                                                "/fuzz/corpus/" + corpus));
    }
    TabrySession tabry(WithDrives(path));
    const Steps steps(tabry);

    ASSERT_TRUE(steps.ChooseSize(1));
    ASSERT_TRUE(steps.ChooseDrive(1));
    ASSERT_TRUE(steps.Await({BlankDisk, RestartHint}));
    tabry.Type("x");
    ASSERT_TRUE(steps.Await(MainWindowTexts));
    ASSERT_TRUE(steps.ChooseSize(2));
    ASSERT_TRUE(steps.Await({DriveMenuReady}));
    // Start-up ran again from its first step, and the printer set-up was the first one again.
    EXPECT_TRUE(SameBytes(StartUpBytes() + SizeChosenBytes(1) + StartUpBytes() + SizeChosenBytes(2),
                          tabry.PrinterBytes()));
}

INSTANTIATE_TEST_SUITE_P(
    Scan, BlankDrives,
    ::testing::Values(BlankCase{"LabelAndHiddenFile", BlankCase::LabelAndHiddenFile},
                      BlankCase{"MissingPath", BlankCase::MissingPath},
                      BlankCase{"EmptyDirectory", BlankCase::EmptyDirectory},
                      // Damaged and hostile archives, some of which make
                      // libdsk crash in the child that decodes them.
                      BlankCase{"ImageDiskThatCrashesLibdsk", BlankCase::Archive,
                                "archive_imd/fuzzed-9ab2a5416a08"},
                      BlankCase{"CopyQmThatCrashesLibdsk", BlankCase::Archive,
                                "archive_copyqm/fuzzed-52a0d910732b"},
                      BlankCase{"CfiThatCrashesLibdsk", BlankCase::Archive,
                                "archive_cfi/fuzzed-4eec823fd843", "", "drive.cfi"},
                      BlankCase{"EdskHeaderOnly", BlankCase::Archive, "",
                                "EXTENDED CPC DSK File\r\nDisk-Info\r\n"},
                      BlankCase{"TeleDiskGarbage", BlankCase::Archive, "",
                                std::string("TD\0\x15\0\0", 6) + std::string(3000, '\xff')},
                      BlankCase{"ApriDiskSignatureOnly", BlankCase::Archive, "",
                                "ACT Apricot disk image\x1a\x04"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Flows, MissingLogoEndsWithANotice) {
    const std::filesystem::path installed =
        std::filesystem::path(TABRY_INSTALLED_DATA) / "WIDELOGO.TXT";
    if (std::filesystem::exists(installed)) GTEST_SKIP() << "an installed logo file stands in";
    SessionOptions options = WithDrives("/nonexistent");
    options.logo = std::nullopt;
    // A copy away from the build, which would take the logo file of the sources.
    const test::ScratchDir elsewhere;
    options.binary = elsewhere.Path() + "/tabry";
    std::filesystem::copy_file(TABRY_BINARY, options.binary);
    TabrySession tabry(options);

    EXPECT_TRUE(ShowsTexts(tabry, {{12, 20, " The logo file WIDELOGO.TXT is missing "}}));
    EXPECT_EQ(tabry.WaitForExit(), 1);
    EXPECT_TRUE(TerminalRestored(tabry));
    EXPECT_TRUE(SameBytes(StartUpBytes(), tabry.PrinterBytes()));
    // The reason stays on the terminal once the program has gone.
    std::string history = tabry.History();
    std::erase(history, '\n');  // the lines that wrapped at the pane's edge
    EXPECT_NE(history.find("tabry: the logo file WIDELOGO.TXT is missing, neither in the start "
                           "directory nor installed with the program"),
              std::string::npos)
        << tabry.History();
}

class FileViewer : public ScenarioTest, public ::testing::WithParamInterface<int> {};

// The line as the viewer shows it: from its fourth character on the widest label, whole on
// size 3, between two spaces on the small ones; cut before the column of the markers.
std::string ViewerLine(const LabelJob& job, int line) {
    constexpr std::size_t BeforeMarkers = 68;
    std::string shown = FileLine(job, line);
    if (job.size == 4) shown = shown.substr(3);
    if (job.size <= 2) shown = " " + shown + " ";
    return OnScreen(shown.substr(0, BeforeMarkers));
}

TEST_P(FileViewer, ShowsTheLaidOutLinesAndReturnsToTheTypeMenu) {
    const int size = GetParam();
    const FatDisk disk(1200, ArchiveLabel, ArchiveTree());
    TabrySession& tabry = Start(WithDrives(disk.Image()));
    const Steps steps(tabry);

    ASSERT_TRUE(steps.ChooseSize(size));
    ASSERT_TRUE(steps.ChooseDrive(1));
    ASSERT_TRUE(steps.Await({TypeMenuReady}));
    const PaneCapture typeMenu = tabry.Capture();
    ASSERT_TRUE(steps.ChooseType(7));

    const LabelJob job = WorkJob(disk, size, 1);
    std::vector<ScreenText> viewer = {
        {1, 1, "    Files shown on the Labels:                         L=logo N=notes F=files   "},
        {25, 34, "PRESS  any Key"}};
    if (size == 1) {
        viewer.insert(viewer.end(),
                      {{4, 70, " L and F "}, {3, 69, "<=N and F "}, {8, 69, "<=F only  "}});
    } else {
        viewer.insert(viewer.end(), {{4, 71, "<=L, N & F"},
                                     {8, 71, "<=L and F "},
                                     {9, 71, "<=N and F "},
                                     {14, 71, "<=F only  "}});
    }
    for (int line = 1; line <= 23; ++line) viewer.push_back({line + 1, 1, ViewerLine(job, line)});
    ASSERT_TRUE(steps.Await(viewer));

    tabry.Type("x");
    ASSERT_TRUE(tabry.WaitUntil([&](const PaneCapture& pane) { return SameRows(pane, typeMenu); }));
}

INSTANTIATE_TEST_SUITE_P(EverySize, FileViewer, ::testing::Values(1, 2, 3, 4),
                         [](const auto& row) { return "Size" + std::to_string(row.param); });

TEST_F(Flows, HelpAtTheTitleFieldLeavesTheScreenAndFieldAsTheyWere) {
    TabrySession& tabry = StartOnWorkDisk();
    const Steps steps(tabry);

    ASSERT_TRUE(steps.ChooseSize(2));
    ASSERT_TRUE(steps.ChooseDrive(1));
    ASSERT_TRUE(steps.ChooseType(1));
    ASSERT_TRUE(steps.Await({TitleFieldReady}));
    const PaneCapture before = tabry.Capture();

    tabry.Keys({"F1"});
    ASSERT_TRUE(steps.Await({{6, 17, "The starting title is the Disk Volume Label from"},
                             {8, 17, "the disk being read. You are limited to eighteen"},
                             {16, 17, "     Esc takes you back to label type menu"},
                             {23, 31, "   Press a key   "}}));
    tabry.Type("Q");  // ends the help and is discarded
    ASSERT_TRUE(tabry.WaitUntil([&](const PaneCapture& pane) { return SameRows(pane, before); }));

    tabry.Keys({"End"});
    tabry.Type("!");
    tabry.Keys({"Enter"});
    EXPECT_TRUE(steps.Await(
        {{10, 51, "WORK DISK   !     "}, {12, 15, "Is this the TITLE you want to use? (Y/N)"}}));
}

TEST_F(Flows, EscDuringContinuationLabelsEndsTheRunAfterThem) {
    HeldUpRun run;
    TabrySession tabry(run.Options());
    const Steps steps(tabry);
    ASSERT_TRUE(run.StartAndHoldUp(steps));

    tabry.Keys({"Escape"});
    AwaitKeyArrival(tabry);
    ASSERT_TRUE(
        run.printer.DrainUntil([&] { return StandsOnPane(tabry.Capture(), {Terminated}); }));
    ASSERT_TRUE(steps.Await({DriveMenuReady}));
    run.printer.Drain();

    const std::string expected = StartUpBytes() + SizeChosenBytes(4) + ReadyPromptBytes() +
                                 GoAheadBytes(Printer::Fx, {}) + LabelBytes(run.job, 1);
    EXPECT_TRUE(SameBytes(expected, run.printer.Drain()));
}

// Labels without continuation labels. Nothing is read from the pipe, so the run holds up at
// the first write that would take it past its page: in the body of a later label, where the
// Esc is then found before that label's form feed, which is not sent; or, had that write been
// the form feed itself, right after it.
TEST_F(Flows, EscBetweenLabelsLeavesTheRestUnprinted) {
    HeldUpRun run;
    run.job.count = 9;
    run.job.continuation = false;
    TabrySession tabry(run.Options());
    const Steps steps(tabry);
    ASSERT_TRUE(run.StartAndHoldUp(steps));

    tabry.Keys({"Escape"});
    AwaitKeyArrival(tabry);
    ASSERT_TRUE(
        run.printer.DrainUntil([&] { return StandsOnPane(tabry.Capture(), {Terminated}); }));
    ASSERT_TRUE(steps.Await({DriveMenuReady}));

    std::string expected =
        StartUpBytes() + SizeChosenBytes(4) + ReadyPromptBytes() + GoAheadBytes(Printer::Fx, {});
    int label = 1;
    while ((expected + LabelBytes(run.job, label)).size() <= run.printer.Capacity())
        expected += LabelBytes(run.job, label++);
    ASSERT_GT(label, 1) << "a page of the pipe holds less than one label";
    const std::string body = LabelBytes(run.job, label, false);
    expected +=
        (expected + body).size() > run.printer.Capacity() ? body : LabelBytes(run.job, label);
    EXPECT_TRUE(SameBytes(expected, run.printer.Drain()));
}

TEST_F(Flows, F9DuringPrintingStartsAgainAtOnce) {
    HeldUpRun run;
    TabrySession tabry(run.Options());
    const Steps steps(tabry);
    ASSERT_TRUE(run.StartAndHoldUp(steps));

    tabry.Keys({"F9"});
    AwaitKeyArrival(tabry);
    ASSERT_TRUE(
        run.printer.DrainUntil([&] { return StandsOnPane(tabry.Capture(), MainWindowTexts); }));
    ASSERT_TRUE(steps.ChooseSize(1));
    ASSERT_TRUE(steps.Await({DriveMenuReady}));

    // The run stopped after the write under way, start-up sent its code again, and the size
    // chosen anew set the printer up as on the first pass.
    const std::string before =
        StartUpBytes() + SizeChosenBytes(4) + ReadyPromptBytes() + GoAheadBytes(Printer::Fx, {});
    const std::string after = StartUpBytes() + SizeChosenBytes(1);
    const std::string got = run.printer.Drain();
    ASSERT_GT(got.size(), before.size() + after.size());
    ASSERT_EQ(got.substr(got.size() - after.size()), after);
    const std::string printed =
        got.substr(before.size(), got.size() - before.size() - after.size());
    const std::string run3 = RunBytes(run.job);
    EXPECT_LT(printed.size(), LabelBytes(run.job, 1).size());
    EXPECT_TRUE(SameBytes(before + run3.substr(0, printed.size()),
                          got.substr(0, before.size() + printed.size())));
}

TEST_F(Flows, EscAtTheSizeMenuRunsTheExitSequence) {
    TabrySession& tabry = Start(WithDrives("/nonexistent"));
    const Steps steps(tabry);
    ASSERT_TRUE(steps.Await({SizeMenuReady}));
    tabry.Keys({"Escape"});
    ASSERT_TRUE(steps.Await({{23, 27, "   Escape was pressed    "}}));
    ASSERT_TRUE(steps.Await({ClosingScreenReady}));
    tabry.Keys({"Enter"});
    EXPECT_EQ(tabry.WaitForExit(), 0);
    EXPECT_TRUE(TerminalRestored(tabry));
    EXPECT_TRUE(SameBytes(StartUpBytes() + ExitBytes(), tabry.PrinterBytes()));
}

TEST_F(Flows, F10AtTheNotesLeavesWithoutTheClosingQuestions) {
    TabrySession& tabry = StartOnWorkDisk();
    const Steps steps(tabry);

    ASSERT_TRUE(steps.ToNotes(3, 1));

    EXPECT_EQ(tabry.QuitWithF10(), 0);
    EXPECT_TRUE(TerminalRestored(tabry));
    EXPECT_TRUE(SameBytes(StartUpBytes() + SizeChosenBytes(3) + ExitBytes(), tabry.PrinterBytes()));
}

TEST_F(Flows, F8ThenF10AtTheReadinessPrompt) {
    TabrySession& tabry = StartOnWorkDisk();
    const Steps steps(tabry);

    ASSERT_TRUE(steps.ChooseSize(1));
    ASSERT_TRUE(steps.ChooseDrive(1));
    ASSERT_TRUE(steps.ChooseType(5));
    ASSERT_TRUE(steps.ToReadiness(LabelFlow{}));
    tabry.Keys({"F8"});
    const std::string fed =
        StartUpBytes() + SizeChosenBytes(1) + ReadyPromptBytes() + AlignmentFeedBytes(1);
    ASSERT_TRUE(tabry.WaitUntil([&](const PaneCapture&) { return tabry.PrinterBytes() == fed; }))
        << Visible(tabry.PrinterBytes());
    EXPECT_EQ(tabry.QuitWithF10(), 0);
    EXPECT_TRUE(TerminalRestored(tabry));
    EXPECT_TRUE(SameBytes(fed + ExitBytes(), tabry.PrinterBytes()));
}

}  // namespace
}  // namespace tabry::e2e
