// Every label type on both printers, every size, master and copy markers, one and three labels,
// continuation labels, the date switched off and printer colours: each case goes through the
// menus and dialogs of the real program, and the printer file must hold exactly the bytes
// built here from what the disk holds and what was typed.

#include <gtest/gtest.h>

#include "e2e/expected_labels.h"
#include "e2e/program_steps.h"
#include "e2e/scenario.h"
#include "e2e/terminal_expectations.h"

namespace tabry::e2e {
namespace {

enum class Disk { Work, Archive };

struct LabelCase {
    const char* name;
    Printer printer;
    int size;
    int type;
    Disk disk;
    bool master;
    int count;
    bool continuation = false;  // the answer, when the file-labels question comes
    std::optional<std::string> newTitle = std::nullopt;
    std::optional<std::string> code = std::nullopt;
    std::vector<std::string> notes = {};
    bool dateOff = false;
    std::optional<InkColours> colours = std::nullopt;  // chosen in Special Setups (LQ)
    bool plainRules = false;                           // Special Setups: no extended graphics
    bool leave = false;  // through the closing questions and the exit sequence
};

const LabelCase Cases[] = {
    {"FxSize2LogoNotesFilesMasterOfThree",
     Printer::Fx,
     2,
     1,
     Disk::Work,
     true,
     3,
     false,
     std::nullopt,
     "LIB001",
     {"First note", "Second note", "Third note"}},
    // Typed characters reach the label as code page 437 bytes; one it lacks (the euro) is
    // not taken.
    {"FxSize1LogoNotes",
     Printer::Fx,
     1,
     2,
     Disk::Work,
     false,
     1,
     false,
     "Café ½ 1988",
     std::nullopt,
     {"Prix 5€ ñ", "note lines"},
     false,
     std::nullopt,
     false,
     true},
    {"FxSize3LogoFilesDateOff",
     Printer::Fx,
     3,
     3,
     Disk::Work,
     true,
     1,
     false,
     std::nullopt,
     "A-01",
     {},
     true},
    {"FxSize4NotesFilesThreeWithContinuation",
     Printer::Fx,
     4,
     4,
     Disk::Archive,
     false,
     3,
     true,
     "BACKUP SET 1",
     std::nullopt,
     {"Full backup", "", "of the server"}},
    {"FxSize1OnlyFilesMasterOfThree", Printer::Fx, 1, 5, Disk::Work, true, 3},
    {"FxSize2OnlyNotes",
     Printer::Fx,
     2,
     6,
     Disk::Work,
     false,
     1,
     false,
     std::nullopt,
     std::nullopt,
     {"1", "2", "3", "4", "5", "6", "Seventh and last"}},
    {"FxSize1FiveContinuationLabels", Printer::Fx, 1, 3, Disk::Archive, true, 1, true},
    {"FxSize2PlainRules",
     Printer::Fx,
     2,
     4,
     Disk::Work,
     false,
     1,
     false,
     std::nullopt,
     std::nullopt,
     {"Plain"},
     false,
     std::nullopt,
     true},
    {"LqSize1LogoNotesWithoutFiles",
     Printer::Lq,
     1,
     1,
     Disk::Work,
     false,
     1,
     false,
     std::nullopt,
     std::nullopt,
     {"One line"}},
    {"LqSize2ColoursAndPlainRules",
     Printer::Lq,
     2,
     1,
     Disk::Work,
     true,
     1,
     true,
     std::nullopt,
     "COLOUR",
     {"Red logo", "blue title"},
     false,
     InkColours{1, 2, 6},
     true,
     true},
    {"LqSize1LogoNotesOfThree",
     Printer::Lq,
     1,
     2,
     Disk::Work,
     true,
     3,
     false,
     std::nullopt,
     std::nullopt,
     {"Small"}},
    {"LqSize3LogoFilesThreeWithContinuation", Printer::Lq, 3, 3, Disk::Archive, true, 3, true},
    {"LqSize4NotesFilesDateOff",
     Printer::Lq,
     4,
     4,
     Disk::Work,
     false,
     1,
     false,
     std::nullopt,
     "LIB042",
     {"Wide label", "", "third"},
     true},
    {"LqSize4OnlyFilesWithContinuation", Printer::Lq, 4, 5, Disk::Archive, true, 1, true},
    {"LqSize3OnlyNotesOfThree",
     Printer::Lq,
     3,
     6,
     Disk::Work,
     false,
     3,
     false,
     "NOTES ONLY",
     std::nullopt,
     {"a", "b", "c", "d", "e", "f", "g"},
     false,
     std::nullopt,
     false,
     true},
};

void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelMatrix : public ScenarioTest, public ::testing::WithParamInterface<LabelCase> {};

FatDisk MakeDisk(Disk disk) {
    if (disk == Disk::Archive) return FatDisk(1200, ArchiveLabel, ArchiveTree());
    return FatDisk(360, WorkLabel, WorkTree());
}

// What the case prints, from the disk's figures and what the flow types.
LabelJob JobFor(const LabelCase& c, const FatDisk& disk) {
    LabelJob job;
    job.printer = c.printer;
    job.size = c.size;
    job.type = c.type;
    job.title = Cp437(c.newTitle.value_or(disk.Label()));
    job.code = c.code.value_or("");
    job.master = c.master;
    job.count = c.count;
    job.date = !c.dateOff;
    for (const std::string& note : c.notes) job.notes.push_back(Cp437(note));
    job.logo = LogoItems();
    job.disk = disk.Facts();
    const int maxFiles = FileRows(c.printer, c.size, c.type) * FilesPerRow(c.size);
    job.continuation = c.continuation && static_cast<int>(job.disk.names.size()) > maxFiles;
    if (c.plainRules) {
        job.horizontalRule = '-';
        job.verticalRule = '|';
    }
    job.colours = c.colours.value_or(InkColours{});
    return job;
}

LabelFlow FlowFor(const LabelCase& c, const LabelJob& job) {
    LabelFlow flow;
    flow.size = flow.drive = flow.type = 0;  // chosen by the test itself
    flow.newTitle = c.newTitle;
    flow.code = c.code;
    flow.notes = c.notes;
    flow.noteLines = NoteLines(c.printer, c.size, c.type);
    flow.count = c.count;
    flow.master = c.master;
    const int maxFiles = FileRows(c.printer, c.size, c.type) * FilesPerRow(c.size);
    if (static_cast<int>(job.disk.names.size()) > maxFiles) flow.fileLabels = c.continuation;
    flow.dateOff = c.dateOff;
    return flow;
}

TEST_P(LabelMatrix, PrinterReceivesExactlyTheLabels) {
    const LabelCase& c = GetParam();
    const FatDisk disk = MakeDisk(c.disk);
    LabelJob job = JobFor(c, disk);
    SessionOptions options = WithDrives(disk.Image());
    if (c.printer == Printer::Lq) options.arguments = {"/Q"};
    TabrySession tabry(options);
    const Steps steps(tabry);

    ASSERT_TRUE(steps.ChooseSize(c.size));
    if (c.colours || c.plainRules) {
        ASSERT_TRUE(steps.SpecialSetups(!c.plainRules, c.colours));
    }
    ASSERT_TRUE(steps.ChooseDrive(1));
    ASSERT_TRUE(steps.ChooseType(c.type));
    const std::string dateBefore = TodayText();
    ASSERT_TRUE(steps.ToReadiness(FlowFor(c, job)));
    const std::string capacity = CapacityText(c.printer, c.size, c.type);
    EXPECT_EQ(tabry.Capture().Text(8, 17, CellCount(capacity)), capacity);
    ASSERT_TRUE(steps.GoAhead());
    ASSERT_TRUE(steps.Await({ClosingReady}));

    job.dateText = TodayText();
    std::string expected = SessionBytes(job);
    if (job.dateText != dateBefore && tabry.PrinterBytes() != expected) {
        job.dateText = dateBefore;  // the run went past midnight
        expected = SessionBytes(job);
    }
    EXPECT_TRUE(SameBytes(expected, tabry.PrinterBytes()));
    if (!c.leave) return;

    EXPECT_EQ(steps.LeaveThroughClosingQuestions(), 0);
    EXPECT_TRUE(SameBytes(expected + ExitBytes(), tabry.PrinterBytes()));
    EXPECT_TRUE(TerminalRestored(tabry));
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelMatrix, ::testing::ValuesIn(Cases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tabry::e2e
