// The two front ends without a terminal, run as a shell script would run them: tabry --batch
// must send exactly what the full-screen program sends for the same answers, and both it and
// tabry --list go through a folder of mixed sources, a bad one in the middle, telling what
// they skip and never writing to a source.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "e2e/batch_run.h"
#include "e2e/command_process.h"
#include "e2e/expected_labels.h"
#include "e2e/program_steps.h"
#include "e2e/scenario.h"
#include "support/fat_fixture.h"
#include "support/pty_program.h"

namespace tabry::e2e {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A notes file of ten lines: the tenth also gives the library code LIB042.
const std::string NotesText =
    "First note\r\nSecond note\r\nThird note\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nLIB042 shelf\r\n";
// The lines of NotesText without their line ends; a change to one has to be made in both.
const std::vector<std::string> NoteItems = {
    "First note", "Second note", "Third note", "4", "5", "6", "7", "8", "9", "LIB042 shelf"};

// The work disk with the notes file at the end of its root.
DiskTree NotesTree() {
    // The file is added last, so it closes the list of root files. The listing test counts on that
    // when it looks for it at index 9.
    DiskTree tree = WorkTree();
    tree.files.emplace_back("THIS525.TXT", NotesText);
    return tree;
}

enum class Disk { Notes, Archive, Unnamed };

// The case Notes leaves the switch and takes the return below, so every path through the function
// ends in a return.
FatDisk MakeDisk(Disk disk) {
    switch (disk) {
        case Disk::Archive:
            return FatDisk(1200, ArchiveLabel, ArchiveTree());
        case Disk::Unnamed:
            return FatDisk(360, "", WorkTree());
        case Disk::Notes:
            break;
    }
    return FatDisk(360, WorkLabel, NotesTree());
}

// Reads in binary, so that bytes are compared as they are; a file that cannot be opened gives an
// empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void CopyImage(const FatDisk& disk, const fs::path& to) {
    fs::copy_file(disk.Image(), to, fs::copy_options::overwrite_existing);
}

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // The search goes on one character after each match, so overlapping matches count too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// No control byte but the line ends.
bool OnlyLineEndControls(const std::string& text) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20. As
        // unsigned values they pass, so UTF-8 text is accepted, while tab and carriage return are
        // not.
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && c != '\n') || b == 0x7F) return false;
    }
    return true;
}

// Parses each line by itself. A line that is not JSON makes parse throw, which fails the test; the
// line end after the last object adds no empty entry.
std::vector<Json> JsonLines(const std::string& out) {
    std::vector<Json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

// What a label of the notes disk carries when its answers are the batch's.
LabelJob NotesJob(const FatDisk& disk, int size, int type, int count) {
    // Title and facts come from the disk, the code from the tenth note. A disk without notes needs
    // its code and notes emptied by the caller.
    LabelJob job;
    job.size = size;
    job.type = type;
    job.title = disk.Label();
    job.code = "LIB042";
    job.count = count;
    job.notes = NoteItems;
    job.logo = LogoItems();
    job.disk = disk.Facts();
    job.dateText = TodayText();
    return job;
}

// ---- The same answers on the full screen and in a batch ----

struct SameAnswers {
    const char* name;
    Disk disk;
    std::string imageName;
    std::vector<std::string> batch;       // the batch's arguments before the source
    std::vector<std::string> fullScreen;  // the full-screen program's option string
    Printer printer;
    int size;
    int type;
    int count;
    // Used for the full screen's answer only if the disk has more files than the label holds; the
    // batch gets the same choice through its arguments.
    bool continuation;
    // Needed for the disk without a volume label: the batch makes the title from the image name,
    // old-backup.img giving OLD-BACKUP, and on the full screen the same title has to be typed.
    std::optional<std::string> typedTitle = std::nullopt;  // typed on the full screen
};

// GoogleTest finds this by its name and shows the case by its own name instead of dumping the
// bytes of the struct.
void PrintTo(const SameAnswers& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const SameAnswers SameAnswersCases[] = {
    {.name = "NotesDiskFxSize2Type1", .disk = Disk::Notes, .imageName = "work.img",
     .batch = {"--batch=/.2", "--count=2"}, .fullScreen = {}, .printer = Printer::Fx, .size = 2,
     .type = 1, .count = 2, .continuation = false},
    {.name = "ArchiveLqSize4Type4Continuation", .disk = Disk::Archive, .imageName = "arch.img",
     .batch = {"--batch=/Q4..4", "--count=3", "--continuation"}, .fullScreen = {"/Q"},
     .printer = Printer::Lq, .size = 4, .type = 4, .count = 3, .continuation = true},
    {.name = "UnnamedFxSize3Type3PlainRules", .disk = Disk::Unnamed, .imageName = "old-backup.img",
     .batch = {"--batch=/R3..3"}, .fullScreen = {"/R"}, .printer = Printer::Fx, .size = 3,
     .type = 3, .count = 1, .continuation = false, .typedTitle = "OLD-BACKUP"},
};
// clang-format on

class BatchAnswers : public ScenarioTest, public ::testing::WithParamInterface<SameAnswers> {};

// Both programs read the same copy of the image but write to printer files of their own. The
// full-screen session is run to its end first, then the batch, and the two byte streams are
// compared.
TEST_P(BatchAnswers, PrintsExactlyWhatTheFullScreenPrints) {
    const SameAnswers& c = GetParam();
    const FatDisk disk = MakeDisk(c.disk);
    const TabryCommand batch(StandardLogo());
    const fs::path image = batch.Directory() / c.imageName;
    CopyImage(disk, image);

    SessionOptions options = WithDrives(image.string());
    options.arguments = c.fullScreen;
    TabrySession& tabry = Start(options);
    const Steps steps(tabry);
    ASSERT_TRUE(steps.ChooseSize(c.size));
    ASSERT_TRUE(steps.ChooseDrive(1));
    ASSERT_TRUE(steps.ChooseType(c.type));
    LabelFlow flow;
    flow.newTitle = c.typedTitle;
    flow.keepDefaultCode = true;
    flow.noteLines = NoteLines(c.printer, c.size, c.type);
    flow.count = c.count;
    // The number of files that fit on a label of this size and type. The continuation question
    // comes up only above it, and an answer to a question that is not asked would upset the steps.
    const int maxFiles = FileRows(c.printer, c.size, c.type) * FilesPerRow(c.size);
    if (static_cast<int>(disk.Facts().names.size()) > maxFiles) flow.fileLabels = c.continuation;
    ASSERT_TRUE(steps.ToReadiness(flow));
    ASSERT_TRUE(steps.GoAhead());
    // The program has to be left before its bytes are read, since it also sends something to the
    // printer on its way out, as the batch does.
    ASSERT_EQ(steps.LeaveThroughClosingQuestions(), 0);
    const std::string fullScreen = tabry.PrinterBytes();

    std::vector<std::string> arguments = c.batch;
    // The name is relative because the batch starts in its own directory, where the image was
    // copied to.
    arguments.push_back(c.imageName);
    const CommandRun run = batch.Run(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(SameBytes(fullScreen, batch.PrinterBytes()));
}

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Batch, BatchAnswers, ::testing::ValuesIn(SameAnswersCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- What does not fit on a label ----

// A 64 MB disk of 300 files with its notes written on Linux, on 3.5 x 1.0 labels of notes and
// files: the notes print in code page 437, the byte counts in K so that the summary line keeps
// its width, and the 89 files (the notes file among them) that the five continuation labels cannot
// hold are told on a line of their own, the run still a success.
TEST(BatchLimits, ALargeDiskPrintsWithinItsLabelsAndTellsWhatDidNotFit) {
    TABRY_REQUIRE_FAT_TOOLS();
    DiskTree tree;
    tree.files.emplace_back(
        "THIS525.TXT", "Caf\xC3\xA9 \xC3\xBCmlaut\r\nGr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC 5\r\n");
    tree.dirs.push_back({"SUB", NumberedFiles("F", 300, "TXT"), {}});
    const FatDisk disk(65536, "BIGDISK", tree);
    const TabryCommand batch(StandardLogo());
    CopyImage(disk, batch.Directory() / "big.img");

    const CommandRun run = batch.Run({"--batch=/.1..4", "--continuation", "big.img"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("tabry: big.img: 89 files did not fit on the continuation labels\n"),
              std::string::npos)
        << run.err;

    LabelJob job;
    job.size = 1;
    job.type = 4;
    job.title = disk.Label();
    job.continuation = true;
    job.notes = {"Caf\x82 \x81mlaut",
                 "Gr\x81\xE1"
                 "e ? 5"};
    job.logo = LogoItems();
    job.disk = disk.Facts();
    job.dateText = TodayText();
    ASSERT_GT(job.disk.totalBytes, 9'999'999u);
    EXPECT_EQ(FilesLeftOff(job), 89);
    const std::string expected = StartUpBytes() + SizeChosenBytes(1) + ReadyPromptBytes() +
                                 GoAheadBytes(Printer::Fx, {}) + RunBytes(job) + ExitBytes();
    EXPECT_TRUE(SameBytes(expected, batch.PrinterBytes()));
    EXPECT_NE(batch.PrinterBytes().find("  Caf\x82 \x81mlaut\r\n"), std::string::npos);
}

// ---- A folder of mixed sources ----

// archive/: a labelled disk with notes, a file that is no disk, a missing one, a disk without
// a volume label, a blank disk and a directory.
class MixedFolder : public ::testing::Test {
  protected:
    // The check for the disk tools comes first and the disks are made after it, which is why they
    // are optional members and not built with the fixture.
    void SetUp() override {
        TABRY_REQUIRE_FAT_TOOLS();
        notes_.emplace(360, WorkLabel, NotesTree());
        unnamed_.emplace(360, "", WorkTree());
        blank_.emplace(360, "BLANK", DiskTree{});
        folder_ = command_.Directory() / "archive";
        fs::create_directories(folder_ / "06-docs" / "SUB");
        CopyImage(*notes_, folder_ / "01-work.img");
        // One letter repeated 4096 times: a file that exists and can be read but holds no file
        // system.
        std::ofstream(folder_ / "02-bad.img", std::ios::binary) << std::string(4096, '\x5a');
        CopyImage(*unnamed_, folder_ / "04-old-backup.img");
        CopyImage(*blank_, folder_ / "05-empty.img");
        // The text is as long as it says, and the listing expects the size 12.
        std::ofstream(folder_ / "06-docs" / "readme.txt") << "twelve bytes";
        std::ofstream(folder_ / "06-docs" / "SUB" / "a.dat") << "a";
    }

    // The paths are relative to the command's directory. 03-missing.img is named here but was not
    // created by SetUp.
    std::vector<std::string> Sources() const {
        return {"archive/01-work.img",       "archive/02-bad.img",   "archive/03-missing.img",
                "archive/04-old-backup.img", "archive/05-empty.img", "archive/06-docs"};
    }

    // Every byte of every source, to see that nothing was written to one.
    std::string SourceBytes() const {
        // The paths are included along with the contents, so a file added to the folder or removed
        // from it shows as well as a changed one.
        std::string all;
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            all += entry.path().string() + '\n';
            if (entry.is_regular_file()) all += ReadBytes(entry.path());
        }
        return all;
    }

    TabryCommand command_{StandardLogo()};
    fs::path folder_;
    std::optional<FatDisk> notes_;
    std::optional<FatDisk> unnamed_;
    std::optional<FatDisk> blank_;
};

TEST_F(MixedFolder, BatchLabelsEveryGoodDiskAndTellsWhyTheOthersWereSkipped) {
    const std::string before = SourceBytes();
    std::vector<std::string> arguments = {"--batch=/.2", "--count=2"};
    for (const std::string& source : Sources()) arguments.push_back(source);
    // Five sources remain, which is the total in the progress line "disk 4 of 5".
    arguments.pop_back();  // the directory is the listing's
    const CommandRun run = command_.Run(arguments);

    // A skipped source makes the status 1 even though the good disks were printed.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("tabry: archive/02-bad.img: skipped: no FAT12 or FAT16 disk can be "
                           "read from it\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("tabry: archive/03-missing.img: skipped: No such file or directory\n"),
              std::string::npos);
    EXPECT_NE(run.err.find("tabry: archive/05-empty.img: skipped: empty disk: no files and no "
                           "directories\n"),
              std::string::npos);
    // Skipped sources count in the position but add no labels: two for 01-work.img and two for
    // this disk make 4, so this line comes after the disk's own labels.
    EXPECT_NE(run.err.find("tabry: disk 4 of 5: archive/04-old-backup.img (04-OLD-BACKUP), 4 "
                           "labels so far\n"),
              std::string::npos)
        << run.err;
    // The blank disk holds a valid file system but counts as skipped, not as read: 2 + 3 are the
    // five sources.
    EXPECT_TRUE(run.err.ends_with("tabry: 2 disks read, 4 labels printed, 3 sources skipped\n"));

    LabelJob work = NotesJob(*notes_, 2, 1, 2);
    // Starts from the same answers. Without a volume label the title is the image name in capitals
    // without its extension, and without a notes file there are neither notes nor a code.
    LabelJob unnamed = work;
    unnamed.title = "04-OLD-BACKUP";
    unnamed.code = "";
    unnamed.notes = {};
    unnamed.disk = unnamed_->Facts();
    // Start-up and the choice of size are sent once for the batch, but these bytes come again
    // before the labels of each disk.
    const std::string perDisk = ReadyPromptBytes() + GoAheadBytes(Printer::Fx, {});
    const std::string expected = StartUpBytes() + SizeChosenBytes(2) + perDisk + RunBytes(work) +
                                 perDisk + RunBytes(unnamed) + ExitBytes();
    EXPECT_TRUE(SameBytes(expected, command_.PrinterBytes()));
    EXPECT_EQ(SourceBytes(), before);
}

TEST_F(MixedFolder, ListWritesOneJsonLineForEachDiskThatCanBeRead) {
    const std::string before = SourceBytes();
    std::vector<std::string> arguments = {"--list"};
    for (const std::string& source : Sources()) arguments.push_back(source);
    const CommandRun run = command_.Run(arguments);

    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.ends_with("tabry: 3 disks read, 3 sources skipped\n")) << run.err;
    const std::vector<Json> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;

    const Json& work = lines[0];
    const DiskFacts facts = notes_->Facts(false);
    EXPECT_EQ(work["source"], "archive/01-work.img");
    EXPECT_EQ(work["volume"], "WORK DISK");
    EXPECT_EQ(work["file_count"], facts.names.size());
    EXPECT_EQ(work["directory_count"], facts.dirs);
    EXPECT_EQ(work["free_bytes"], facts.freeBytes);
    EXPECT_EQ(work["total_bytes"], facts.totalBytes);
    EXPECT_EQ(work["too_deep"], false);
    EXPECT_EQ(work["notes"], Json(NoteItems));
    // The label's files, in walk order, and the hidden one off the label where the walk met it.
    ASSERT_EQ(work["files"].size(), facts.names.size() + 1);
    Json files;
    for (const Json& f : work["files"])
        if (f["on_label"] == true) files.push_back(f);
    ASSERT_EQ(files.size(), facts.names.size());
    for (std::size_t k = 0; k < facts.names.size(); ++k)
        EXPECT_EQ(files[k]["name"], facts.names[k]) << k;
    EXPECT_EQ(work["files"][6]["name"], "SECRET.SYS");
    EXPECT_EQ(work["files"][6]["attributes"], Json({"hidden", "archive"}));
    EXPECT_EQ(work["files"][6]["on_label"], false);
    // The image's files carry the time mtools wrote them; a folder's carry none.
    for (Json& f : files) {
        EXPECT_TRUE(f["date"].is_string() && f["date"].get<std::string>().size() == 19) << f;
        f.erase("date");
    }
    const Json zip = {{"directory", "\\UTILS"},    {"name", "ZIP.EXE"},    {"size", 1},
                      {"attributes", {"archive"}}, {"long_name", nullptr}, {"on_label", true}};
    const Json notesFile = {{"directory", "\\"},        {"name", "THIS525.TXT"},
                            {"size", NotesText.size()}, {"attributes", {"archive"}},
                            {"long_name", nullptr},     {"on_label", true}};
    EXPECT_EQ(files[9], notesFile);
    EXPECT_EQ(files[10], zip);
    EXPECT_EQ(files[13]["directory"], "\\UTILS\\OLD");

    EXPECT_EQ(lines[1]["source"], "archive/04-old-backup.img");
    EXPECT_EQ(lines[1]["volume"], nullptr);
    EXPECT_EQ(lines[1]["notes"], Json::array());

    const Json& docs = lines[2];
    EXPECT_EQ(docs["source"], "archive/06-docs");
    EXPECT_EQ(docs["directory_count"], 1);
    EXPECT_EQ(docs["total_bytes"], DosSpaceOf(folder_.string()).totalBytes);
    const Json readme = {{"directory", "\\"},         {"name", "README.TXT"}, {"size", 12},
                         {"attributes", {"archive"}}, {"long_name", nullptr}, {"date", nullptr},
                         {"on_label", true}};
    const Json sub = {{"directory", "\\SUB"},      {"name", "A.DAT"},      {"size", 1},
                      {"attributes", {"archive"}}, {"long_name", nullptr}, {"date", nullptr},
                      {"on_label", true}};
    EXPECT_EQ(docs["files"], Json({readme, sub}));
    EXPECT_EQ(SourceBytes(), before);
}

// ---- Names from outside ----

TEST_F(MixedFolder, HostileNamesNeverReachTheTerminalOrThePrinterAsControls) {
    // A terminal title, a colour and a bell in a name; DEL and the C1 control CSI in another.
    const std::string evil = "evil\x1b]0;owned\x07\x1b[31m.img";
    // The hex escapes end where they should because y and z are not hex digits; otherwise the
    // literal would have to be split.
    const std::string sneaky = "x\x7fy\xc2\x9bz.img";
    CopyImage(*unnamed_, command_.Directory() / evil);
    CopyImage(*unnamed_, command_.Directory() / sneaky);

    // The third name does not exist, so an escape sequence has to be made harmless in an error
    // message too.
    const CommandRun list = command_.Run({"--list", evil, sneaky, "missing\x1b[2J"});
    EXPECT_EQ(list.status, 1);
    // On failure the text is shown through Visible, so that the test's own report does not send
    // the controls to the terminal.
    EXPECT_TRUE(OnlyLineEndControls(list.err)) << Visible(list.err);
    // In messages a control appears as a backslash, an x and two hex digits, while the printable
    // characters around it stay as they are.
    EXPECT_NE(list.err.find("evil\\x1b]0;owned\\x07\\x1b[31m.img"), std::string::npos) << list.err;
    EXPECT_NE(list.err.find("x\\x7fy\\xc2\\x9bz.img"), std::string::npos) << list.err;
    EXPECT_NE(list.err.find("missing\\x1b[2J: skipped"), std::string::npos) << list.err;
    EXPECT_TRUE(OnlyLineEndControls(list.out)) << Visible(list.out);
    // Searched for separately, because OnlyLineEndControls lets bytes above 0x7F pass and would
    // miss this one.
    EXPECT_EQ(list.out.find("\xc2\x9b"), std::string::npos);
    const std::vector<Json> lines = JsonLines(list.out);
    ASSERT_EQ(lines.size(), 2u);
    // The JSON escapes lose nothing: parsed again, the source is the original name with its
    // controls.
    EXPECT_EQ(lines[0]["source"], evil);
    EXPECT_EQ(lines[1]["source"], sneaky);

    // The argument asks for size 2 and type 5, and without --count one label is printed, which
    // matches the job below.
    const CommandRun batch = command_.Run({"--batch=/.2..5", evil});
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_TRUE(OnlyLineEndControls(batch.err)) << Visible(batch.err);
    LabelJob job = NotesJob(*unnamed_, 2, 5, 1);
    // The name without .img has 19 characters, EVIL_]0;OWNED__[31M, with one "_" for each of the
    // three controls; the 18 columns of the title drop the M.
    job.title = "EVIL_]0;OWNED__[31";  // the controls print as "_", cut to the title's width
    job.code = "";
    job.notes = {};
    const std::string expected = StartUpBytes() + SizeChosenBytes(2) + ReadyPromptBytes() +
                                 GoAheadBytes(Printer::Fx, {}) + RunBytes(job) + ExitBytes();
    EXPECT_TRUE(SameBytes(expected, command_.PrinterBytes()));
}

// ---- Printers that fail, and printers that would write into a source ----

TEST_F(MixedFolder, APrinterThatFailsIsToldOnceAndTheRunStops) {
    // The folder does not exist, so the printer file cannot be created there and the very first
    // write fails.
    const std::string printer = (command_.Directory() / "no-such-folder" / "out.prn").string();
    const CommandRun run = command_.Run(
        {"--batch", "archive/01-work.img", "archive/04-old-backup.img"}, {"TABRY_LPT1=" + printer});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Occurrences(run.err, "did not take"), 1) << run.err;
    EXPECT_NE(run.err.find("tabry: the printer (TABRY_LPT1 " + printer +
                           ") did not take its set-up; stopped\n"),
              std::string::npos)
        << run.err;
    // The run stops at the set-up, before the first source is opened, so both sources count
    // neither as read nor as skipped.
    EXPECT_TRUE(run.err.ends_with("tabry: 0 disks read, 0 labels printed, 0 sources skipped\n"));
}

// A print command is done only when it has ended well: one that ends with an error, at once
// or after reading everything, fails the run every time, and its own message reaches
// standard error.
TEST_F(MixedFolder, APrintCommandThatFailsFailsTheRunEveryTime) {
    const std::string deadServer = (command_.Directory() / "no-cupsd.sock").string();
    std::vector<std::string> commands = {"|cat >/dev/null; exit 3", "|false",
                                         "|echo 'lp: no such queue' >&2; cat >/dev/null; exit 1"};
    if (::access("/usr/bin/lp", X_OK) == 0) commands.push_back("|lp -d nosuchqueue -o raw");
    for (const std::string& printer : commands) {
        for (int run = 0; run < 10; ++run) {
            SCOPED_TRACE(printer + ", run " + std::to_string(run));
            const CommandRun batch =
                command_.Run({"--batch", "archive/01-work.img"},
                             {"TABRY_LPT1=" + printer, "CUPS_SERVER=" + deadServer});
            EXPECT_EQ(batch.status, 1) << batch.err;
            EXPECT_EQ(Occurrences(batch.err, "tabry: the printer (TABRY_LPT1 " + printer + ")"), 1)
                << batch.err;
            if (printer.find("no such queue") != std::string::npos) {
                EXPECT_NE(batch.err.find("lp: no such queue\n"), std::string::npos) << batch.err;
            }
        }
    }
}

// A command that never reads: at the end it is waited for the time-out, then ended; the run
// has failed and nothing of the command is left running.
TEST_F(MixedFolder, APrintCommandThatNeverEndsIsEndedAndFailsTheRun) {
    const fs::path pid = command_.Directory() / "command.pid";
    const std::string printer = "|echo $$ > '" + pid.string() + "'; exec sleep 1000";
    const CommandRun batch =
        command_.Run({"--batch", "archive/01-work.img"}, {"TABRY_LPT1=" + printer});
    EXPECT_EQ(batch.status, 1);
    EXPECT_NE(batch.err.find(") failed at the end of the run"), std::string::npos) << batch.err;
    std::ifstream in(pid);
    pid_t command = 0;
    in >> command;
    ASSERT_GT(command, 0);
    EXPECT_TRUE(::kill(command, 0) != 0 && errno == ESRCH) << "the command still runs";
}

// The batch ended by a signal while its print command runs: the command ends with it. The
// command itself sends the signal once it has started.
TEST_F(MixedFolder, ABatchEndedByASignalEndsItsPrintCommand) {
    const fs::path pid = command_.Directory() / "command.pid";
    const std::string printer = CommandTellingItsPid(pid, "kill -TERM $PPID; exec sleep 1000");
    const CommandRun batch =
        command_.Run({"--batch", "archive/01-work.img"}, {"TABRY_LPT1=" + printer});
    EXPECT_EQ(batch.status, -1) << "ended by its signal";
    const pid_t command = AwaitPid(pid);
    ASSERT_GT(command, 0);
    EXPECT_TRUE(AwaitEnd(command)) << "the command outlived the batch";
}

// A printer file that reaches the file-size limit in the third label of five: the run is not
// killed, and tells how many labels went out.
TEST_F(MixedFolder, APartialPrintTellsHowManyLabelsWentOut) {
    const LabelJob job = NotesJob(*notes_, 2, 1, 5);
    const std::string before =
        StartUpBytes() + SizeChosenBytes(2) + ReadyPromptBytes() + GoAheadBytes(Printer::Fx, {});
    const std::size_t limit =
        before.size() + LabelBytes(job, 1).size() + LabelBytes(job, 2).size() + 50;
    command_.LimitFileSize(limit);
    const CommandRun batch = command_.Run({"--batch=/.2", "--count=5", "archive/01-work.img"});
    EXPECT_EQ(batch.status, 1) << batch.err;
    EXPECT_NE(batch.err.find(") did not take the labels of archive/01-work.img: 2 of 5 labels "
                             "printed; stopped\n"),
              std::string::npos)
        << batch.err;
    EXPECT_TRUE(batch.err.ends_with("tabry: 0 disks read, 2 labels printed, 0 sources skipped\n"))
        << batch.err;
    EXPECT_TRUE(SameBytes((before + RunBytes(job)).substr(0, limit), command_.PrinterBytes()));
}

TEST_F(MixedFolder, APrinterFileInASourceIsRefusedBeforeAnythingIsWritten) {
    const std::string before = SourceBytes();
    const struct {
        std::string printer;
        std::string source;
    } cases[] = {{"archive/06-docs/labels.prn", "archive"},
                 {"archive/../archive/06-docs/SUB/new.prn", "archive/06-docs"}};
    for (const auto& c : cases) {
        const CommandRun run = command_.Run({"--batch", c.source}, {"TABRY_LPT1=" + c.printer});
        EXPECT_EQ(run.status, 2) << c.printer;
        EXPECT_NE(run.err.find("would be written into the source " + c.source), std::string::npos)
            << run.err;
    }
    EXPECT_EQ(SourceBytes(), before);
}

// `tabry --batch archive/*` where archive/ holds the printer file: that file is passed over with
// a note, the rest is labelled as without it, and the printer file keeps what it held.
TEST_F(MixedFolder, ASourceThatIsThePrinterFileIsPassedOver) {
    const std::string printer = "archive/07-labels.prn";
    std::ofstream(command_.Directory() / printer, std::ios::binary) << "earlier labels";
    const std::string absolute = (command_.Directory() / printer).string();
    const CommandRun run =
        command_.Run({"--batch", "archive/01-work.img", printer}, {"TABRY_LPT1=" + printer});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "tabry: " + printer +
                           " is the printer file (TABRY_LPT1): passed over\n"
                           "tabry: disk 1 of 1: archive/01-work.img (WORK DISK), 1 label so far\n"
                           "tabry: the printer output was appended to " +
                           absolute +
                           "\n"
                           "tabry: 1 disk read, 1 label printed, 0 sources skipped\n");
    const std::string expected = "earlier labels" + StartUpBytes() + SizeChosenBytes(2) +
                                 ReadyPromptBytes() + GoAheadBytes(Printer::Fx, {}) +
                                 RunBytes(NotesJob(*notes_, 2, 1, 1)) + ExitBytes();
    EXPECT_TRUE(SameBytes(expected, test::ReadWholeFile(absolute)));
}

// ---- On a terminal ----

TEST_F(MixedFolder, OnATerminalTheProgressLineIsRewrittenInPlace) {
    const std::string printer = (command_.Directory() / "printer.prn").string();
    test::PtyProgram program(
        {TABRY_BINARY, "--batch", "--count=3", "archive/01-work.img", "archive/04-old-backup.img"},
        command_.Directory().string(),
        {"PATH=/usr/bin:/bin", "TERM=xterm", "LC_ALL=C.UTF-8", "TZ=UTC0", "TABRY_LPT1=" + printer});
    const test::ProgramEnd end = program.Finish(std::chrono::seconds(60));
    EXPECT_EQ(end.status, 0);
    const std::string output = program.TakeOutput();
    EXPECT_NE(output.find("\rtabry: disk 1 of 2: archive/01-work.img, 0 labels so far\x1b[K"),
              std::string::npos)
        << Visible(output);
    EXPECT_NE(output.find("\rtabry: disk 2 of 2: archive/04-old-backup.img (04-OLD-BACKUP), 6 "
                          "labels so far\x1b[K"),
              std::string::npos)
        << Visible(output);
    EXPECT_TRUE(output.ends_with("\r\x1b[Ktabry: the printer output was appended to " + printer +
                                 "\r\ntabry: 2 disks read, 6 labels printed, 0 sources "
                                 "skipped\r\n"))
        << Visible(output);
}

// ---- A directory longer than DOS allows ----

// A listing shows every entry of a directory source, past the 65,536 that a DOS directory
// (and so the full-screen program's drive) holds, and says nothing was skipped.
TEST(LongDirectory, ListShowsEveryEntry) {
    constexpr int Files = 70'000;
    const TabryCommand command(StandardLogo());
    const fs::path folder = command.Directory() / "huge";
    fs::create_directories(folder);
    std::set<std::string> names;
    for (int i = 0; i < Files; ++i) {
        const std::string name = "F" + std::to_string(i);
        std::ofstream(folder / name).put('x');
        names.insert(name);
    }
    const CommandRun run = command.Run({"--list", "huge"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.ends_with("tabry: 1 disk read, 0 sources skipped\n")) << run.err;
    const std::vector<Json> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["file_count"], Files);
    std::set<std::string> listed;
    for (const Json& file : lines[0]["files"]) listed.insert(file["name"].get<std::string>());
    EXPECT_EQ(lines[0]["files"].size(), std::size_t{Files});
    EXPECT_EQ(listed, names);
}

// ---- Usage ----

TEST_F(MixedFolder, UsageErrorsEndWithStatus2AndPrintNothing) {
    // In turn: no source at all, a count given with --list, a type of 7, a count of 0 and a
    // misspelt option. The last four name a good image, so only the option can be the cause.
    const std::vector<std::string> cases[] = {
        {"--batch"},
        {"--list", "--count=2", "archive/01-work.img"},
        {"--batch=/.2..7", "archive/01-work.img"},
        {"--batch", "--count=0", "archive/01-work.img"},
        {"--batsch", "archive/01-work.img"},
    };
    for (const auto& arguments : cases) {
        const CommandRun run = command_.Run(arguments);
        EXPECT_EQ(run.status, 2) << arguments[0];
        EXPECT_TRUE(run.err.ends_with("Try 'tabry --help'.\n")) << run.err;
        // The cases share one directory, so a printer file left by any of them would also be seen
        // in those that follow.
        EXPECT_FALSE(fs::exists(command_.PrinterFile()));
    }
}

}  // namespace
}  // namespace tabry::e2e
