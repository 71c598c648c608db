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

// clang-format off
const LabelCase Cases[] = {
    {.name = "FxSize2LogoNotesFilesMasterOfThree", .printer = Printer::Fx, .size = 2, .type = 1,
     .disk = Disk::Work, .master = true, .count = 3, .code = "LIB001",
     .notes = {"First note", "Second note", "Third note"}},
    // Typed characters reach the label as code page 437 bytes; those the code page lacks (the
    // euro) or shows only for control bytes (the arrow of ESC, the face of SOH) are not taken.
    {.name = "FxSize1LogoNotes", .printer = Printer::Fx, .size = 1, .type = 2,
     .disk = Disk::Work, .master = false, .count = 1, .newTitle = "Café ½ 1988",
     .notes = {"Prix 5€← ñ☺", "note lines"}, .leave = true},
    {.name = "FxSize3LogoFilesDateOff", .printer = Printer::Fx, .size = 3, .type = 3,
     .disk = Disk::Work, .master = true, .count = 1, .code = "A-01", .dateOff = true},
    {.name = "FxSize4NotesFilesThreeWithContinuation", .printer = Printer::Fx, .size = 4,
     .type = 4, .disk = Disk::Archive, .master = false, .count = 3, .continuation = true,
     .newTitle = "BACKUP SET 1", .notes = {"Full backup", "", "of the server"}},
    {.name = "FxSize1OnlyFilesMasterOfThree", .printer = Printer::Fx, .size = 1, .type = 5,
     .disk = Disk::Work, .master = true, .count = 3},
    {.name = "FxSize2OnlyNotes", .printer = Printer::Fx, .size = 2, .type = 6,
     .disk = Disk::Work, .master = false, .count = 1,
     .notes = {"1", "2", "3", "4", "5", "6", "Seventh and last"}},
    {.name = "FxSize1FiveContinuationLabels", .printer = Printer::Fx, .size = 1, .type = 3,
     .disk = Disk::Archive, .master = true, .count = 1, .continuation = true},
    {.name = "FxSize2PlainRules", .printer = Printer::Fx, .size = 2, .type = 4,
     .disk = Disk::Work, .master = false, .count = 1, .notes = {"Plain"}, .plainRules = true},
    {.name = "LqSize1LogoNotesWithoutFiles", .printer = Printer::Lq, .size = 1, .type = 1,
     .disk = Disk::Work, .master = false, .count = 1, .notes = {"One line"}},
    {.name = "LqSize2ColoursAndPlainRules", .printer = Printer::Lq, .size = 2, .type = 1,
     .disk = Disk::Work, .master = true, .count = 1, .continuation = true, .code = "COLOUR",
     .notes = {"Red logo", "blue title"}, .colours = InkColours{1, 2, 6}, .plainRules = true,
     .leave = true},
    {.name = "LqSize1LogoNotesOfThree", .printer = Printer::Lq, .size = 1, .type = 2,
     .disk = Disk::Work, .master = true, .count = 3, .notes = {"Small"}},
    {.name = "LqSize3LogoFilesThreeWithContinuation", .printer = Printer::Lq, .size = 3,
     .type = 3, .disk = Disk::Archive, .master = true, .count = 3, .continuation = true},
    {.name = "LqSize4NotesFilesDateOff", .printer = Printer::Lq, .size = 4, .type = 4,
     .disk = Disk::Work, .master = false, .count = 1, .code = "LIB042",
     .notes = {"Wide label", "", "third"}, .dateOff = true},
    {.name = "LqSize4OnlyFilesWithContinuation", .printer = Printer::Lq, .size = 4, .type = 5,
     .disk = Disk::Archive, .master = true, .count = 1, .continuation = true},
    {.name = "LqSize3OnlyNotesOfThree", .printer = Printer::Lq, .size = 3, .type = 6,
     .disk = Disk::Work, .master = false, .count = 3, .newTitle = "NOTES ONLY",
     .notes = {"a", "b", "c", "d", "e", "f", "g"}, .leave = true},
};
// clang-format on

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

// Runs a case with drive A on the disk's image, or on that image written as an archive: the
// printer must receive the same bytes either way.
void RunCase(const LabelCase& c, const std::optional<test::ArchiveType>& archive) {
    const FatDisk disk = MakeDisk(c.disk);
    LabelJob job = JobFor(c, disk);
    SessionOptions options = WithDrives(archive ? disk.Archive(*archive) : disk.Image());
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

TEST_P(LabelMatrix, PrinterReceivesExactlyTheLabels) {
    RunCase(GetParam(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelMatrix, ::testing::ValuesIn(Cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The whole matrix once more for each archive format that the collections hold most.
class ArchiveLabelMatrix
    : public ScenarioTest,
      public ::testing::WithParamInterface<std::tuple<test::ArchiveType, LabelCase>> {
  protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (IsSkipped()) return;
        if (!test::DsktransAvailable()) GTEST_SKIP() << "dsktrans missing (libdsk-utils)";
    }
};

TEST_P(ArchiveLabelMatrix, PrinterReceivesTheLabelsOfTheRawImage) {
    RunCase(std::get<1>(GetParam()), std::get<0>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Labels, ArchiveLabelMatrix,
                         ::testing::Combine(::testing::Values(test::ImageDisk, test::TeleDisk,
                                                              test::CopyQm),
                                            ::testing::ValuesIn(Cases)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

}  // namespace
}  // namespace tabry::e2e
