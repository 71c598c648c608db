/*
 * Runs whole print jobs through PrintRun and compares the bytes caught by the test printer with
 * text that the tests build themselves. A test sets the label, catalogue or settings in the
 * fixture's context, calls PrintRun with EscapeBetweenLabels, then looks at the raw bytes or at
 * the lines cut from them. WorkedLabel gives the expected bytes of a full label for the tests that
 * compare the whole stream; the others check single lines, the end of the stream or a count. Bytes
 * and the count of printed labels outlive a run, so a test that loops over cases clears both
 * before it prints again.
 */
#include <gtest/gtest.h>

#include "app/printer_jobs.h"
#include "printing/epson_codes.h"
#include "printing/label_fixture.h"

namespace tabry {
namespace {

using namespace test;

// One 3.5 x 1.5 label of the worked-example disk, ending in the given marker: a line per
// statement.
std::string WorkedLabel(const std::string& marker) {
    // 57 columns is the width of this label, and the summary line below comes to exactly 57
    // characters too.
    const std::string rule = Rule(57);
    std::string label;
    label += BODY_MODE SCRIPT_OFF CRLF;
    // The marker follows the library code directly and DC4 comes after it, so the tests can
    // recognise a title line by its last bytes.
    label += HEADER_MODE SCRIPT_OFF TITLE_ON "WORK DISK           LIB001" + marker + DC4 CRLF;
    label += HEADER_MODE + rule + CRLF;
    label += "Dir  3 Fils 42  Bytes  362,496 Free:  120,832  03-15-1988" CRLF;
    label += rule + CRLF;
    // Eight lines for a logo span of 7: the span counts the steps from the first line to the last,
    // and 11 + 7 = 18.
    for (const char* logo :
         {"LOGO 11", "LOGO 12", "LOGO 13", "LOGO 14", "LOGO 15", "LOGO 16", "LOGO 17", "LOGO 18"}) {
        label += logo + std::string(CRLF);
    }
    // The body mode is sent once, before the first note. Notes are indented by two blanks, logo
    // and file lines are not.
    label += BODY_MODE "  Backups of March" CRLF;
    label += "  Keep dry" CRLF;
    label += "  Third note" CRLF;
    label += rule + CRLF;
    label += "AUTOEXEC.BAT" BAR "CONFIG.SYS" CRLF;
    label += "LETTER.TXT" CRLF;
    label += "README.DOC" CRLF;
    // The line end after the form feed still belongs to this label, so the labels of a run can be
    // joined with nothing between them.
    label += SCRIPT_OFF FF CRLF;
    return label;
}

TEST_F(LabelFixture, WorkedExampleRunOfTwoLabelsIsExact) {
    ctx_.state.print.labelsRequested = 2;
    // WorkedLabel spells out eight logo lines, three notes and three file rows. If the fixture is
    // set up for other counts, the test stops here instead of failing on a long byte comparison.
    ASSERT_EQ(ctx_.state.menu.logoSpan, 7);
    ASSERT_EQ(ctx_.state.menu.noteLineCount, 3);
    ASSERT_EQ(ctx_.state.menu.fileRowCount, 3);

    EXPECT_EQ(PrintRun(ctx_, EscapeBetweenLabels), EntryResult::Forward);

    // Comparing the whole stream also shows that nothing is sent before, between or after the
    // labels.
    EXPECT_EQ(tp_.printer.bytes, WorkedLabel(" M ") + WorkedLabel(" * "));
    EXPECT_EQ(ctx_.state.print.labelsPrinted, 2);
    EXPECT_EQ(ctx_.state.label.labelTitle, "WORK DISK") << "the typed title stays as it was";
}

// A disk is outside input: its notes and volume label (the title) reach the printer with every
// control byte but TAB, and DEL, as '_'. The logo file is the user's own and goes out unchanged.
TEST_F(LabelFixture, ControlBytesOfNotesAndTitlePrintAsUnderscores) {
    // The literal is split because a hex escape takes in all hex digits that follow, and the C
    // would become part of it. The four control bytes before C and the two after it become
    // "____C__", while j and the byte FF stay, which gives "____C__j\xff" below.
    ctx_.catalogue.noteLines[1] =
        "\x0c\x0c\x0c\x1b"
        "C\x01\x1bj\xff";
    ctx_.catalogue.noteLines[2] = "a\tb\x7f";
    // Both control bytes are replaced one for one, so the title keeps its ten characters and the
    // library code its column.
    ctx_.state.label.labelTitle =
        "WORK\x1b"
        "DISK\x07";
    ctx_.state.label.libraryCode =
        "LIB\x0c"
        "01";
    ctx_.logoLines[11] =
        "LOGO\x1b"
        "E";
    ctx_.state.print.labelsRequested = 1;
    EXPECT_EQ(PrintRun(ctx_, EscapeBetweenLabels), EntryResult::Forward);
    const std::string& bytes = tp_.printer.bytes;
    EXPECT_NE(bytes.find(TITLE_ON "WORK_DISK_          LIB_01 M " DC4), std::string::npos);
    EXPECT_NE(bytes.find(CRLF "LOGO\x1b"
                              "E" CRLF),
              std::string::npos);
    EXPECT_NE(bytes.find(BODY_MODE "  ____C__j\xff" CRLF "  a\tb_" CRLF), std::string::npos);
    // The form feed that ends the label stands alone before a line end, so two in a row could come
    // only from the note.
    EXPECT_EQ(bytes.find("\x0c\x0c"), std::string::npos);
}

// With masterLabel set, a run of three gives one " M " and two " * " labels; without it all three
// carry " * ".
TEST_F(LabelFixture, OnlyTheFirstLabelOfARunCarriesTheMasterMarker) {
    struct Case {
        const char* marker;
        int masters;
        int copies;
    };
    for (const Case c : {Case{" M ", 1, 2}, Case{" * ", 0, 3}}) {
        SCOPED_TRACE(c.marker);
        // Without this the second case would count the lines of the first one again.
        tp_.printer.bytes.clear();
        ctx_.state.print.masterLabel = std::string_view(c.marker) == " M ";
        ctx_.state.print.labelsPrinted = 0;
        ctx_.state.print.labelsRequested = 3;
        (void)PrintRun(ctx_, EscapeBetweenLabels);
        int masters = 0;
        int copies = 0;
        for (const std::string& line : PrintedLines()) {
            // EndsWith adds 1 or 0. DC4 can be part of the pattern because on this narrow label no
            // date follows it on the title line.
            masters += EndsWith(line, "LIB001 M " DC4);
            copies += EndsWith(line, "LIB001 * " DC4);
        }
        EXPECT_EQ(masters, c.masters);
        EXPECT_EQ(copies, c.copies);
    }
}

TEST_F(LabelFixture, DateEndsTheSummaryOnNarrowLabelsAndTheTitleLineOnWideOnes) {
    struct Case {
        int size;
        bool date;
        std::string titleEnd;
        std::string summary;
    };
    // The two blanks at the end stand before the date and stay when the date is switched off, as
    // the case of size 2 without a date shows.
    const std::string narrow = "Dir  3 Fils 42  Bytes  362,496 Free:  120,832  ";
    const Case cases[] = {
        {1, true, "M " DC4, narrow + "03-15-1988"},
        {2, true, "M " DC4, narrow + "03-15-1988"},
        {2, false, "M " DC4, narrow},
        {3, true, "M " DC4 "03-15-1988",
         "Dirs:  3  Files:  42         Bytes:   362,496 Total   120,832 Free"},
        {4, true, "M " DC4 "03-15-1988",
         "Dirs:  3  Files:  42                       Bytes:   362,496 Total   120,832 Free"},
        {4, false, "M " DC4,
         "Dirs:  3  Files:  42                       Bytes:   362,496 Total   120,832 Free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " date " << c.date);
        tp_.printer.bytes.clear();
        ctx_.state.print.labelsPrinted = 0;
        ctx_.state.settings.printDate = c.date;
        ChooseLabel(PrinterModel::Fx, c.size, 1);
        (void)PrintRun(ctx_, EscapeBetweenLabels);
        const auto lines = PrintedLines();
        // The lines are mode, title, rule and summary, so index 3 must exist before it is read.
        ASSERT_GT(lines.size(), 3u);
        EXPECT_TRUE(EndsWith(lines[1], c.titleEnd)) << lines[1];
        EXPECT_EQ(lines[3], c.summary);
    }
}

// A folder drive of 2 GB and an image of 64 MB: the byte counts go in K, so the summary line
// stays as wide as the rules around it; the rest of the label is the worked example's.
TEST_F(LabelFixture, LargeByteCountsKeepTheSummaryLineAsWideAsTheLabel) {
    // 2,147,450,880 / 1024 = 2,097,120 and 67,108,864 / 1024 = 65,536. The first is printed
    // without commas: 2097120K fills the eight columns of its field, where 2,097,120K would need
    // ten.
    ctx_.catalogue.totalBytes = 2'147'450'880;
    ctx_.catalogue.freeBytes = 67'108'864;
    ctx_.state.print.labelsRequested = 2;
    EXPECT_EQ(PrintRun(ctx_, EscapeBetweenLabels), EntryResult::Forward);
    std::string expected = WorkedLabel(" M ") + WorkedLabel(" * ");
    const std::string worked = "Dir  3 Fils 42  Bytes  362,496 Free:  120,832  03-15-1988";
    const std::string large = "Dir  3 Fils 42  Bytes 2097120K Free:  65,536K  03-15-1988";
    ASSERT_EQ(large.size(), 57u);
    // Replaces the summary in both labels. The loop ends because the new text does not contain the
    // one searched for.
    for (std::size_t at; (at = expected.find(worked)) != std::string::npos;)
        expected.replace(at, worked.size(), large);
    EXPECT_EQ(tp_.printer.bytes, expected);
}

TEST_F(LabelFixture, LqPrintsTitleInItsColourAndTheDateAfterItInTheRestColour) {
    ChooseLabel(PrinterModel::Lq, 3, 1);
    // Three different values show which setting is used where: 1 for the heading and its rule, 2
    // for the title, 3 for the body and the date.
    ctx_.state.settings.printColours = {1, 2, 3};
    const std::string title = "WORK DISK          LIB001 M ";
    (void)PrintRun(ctx_, EscapeBetweenLabels);
    const auto lines = PrintedLines();
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], BODY_MODE ESC "r\x03" SCRIPT_OFF);
    const std::string date = "03-15-1988";
    EXPECT_EQ(lines[1], HEADER_MODE ESC "r\x01" SCRIPT_OFF TITLE_ON ESC "r\x02" + title +
                            DC4 ESC "r\x03" + date);
    EXPECT_EQ(lines[2], HEADER_MODE ESC "r\x01" + Rule(66));
}

// The body of a label after its logo: notes, the separator if any, the file rows.
TEST_F(LabelFixture, SeparatorAfterTheNotesDependsOnSizeAndType) {
    struct Case {
        int size;
        int type;
        const char* separator;  // nullptr: none
    };
    // The checks below compare this pointer, not the text, so the table must use this variable; a
    // second literal "rule" could have another address.
    const char* rule = "rule";
    // In these cases type 4 has a rule on size 1 as well, types 1 and 6 have one only on the
    // larger sizes, type 2 gets a line with one blank there, and types 3 and 5 get nothing.
    const Case cases[] = {
        {1, 1, nullptr}, {1, 2, nullptr}, {1, 3, nullptr}, {1, 4, rule},    {1, 5, nullptr},
        {1, 6, nullptr}, {2, 1, rule},    {2, 2, " "},     {2, 3, nullptr}, {2, 4, rule},
        {2, 5, nullptr}, {2, 6, rule},    {4, 2, " "},     {4, 3, nullptr}, {4, 6, rule},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " type " << c.type);
        tp_.printer.bytes.clear();
        ctx_.state.print.labelsPrinted = 0;
        ChooseLabel(PrinterModel::Fx, c.size, c.type);
        (void)PrintRun(ctx_, EscapeBetweenLabels);
        std::string body = BODY_MODE;
        // The counts come from the label chosen above, so the body can be built only after
        // ChooseLabel. Lines are numbered from 1, and a count of zero adds nothing.
        for (int k = 1; k <= ctx_.state.menu.noteLineCount; ++k)
            body += "  " + ctx_.catalogue.noteLines[k] + CRLF;
        if (c.separator == rule) body += Rule(ctx_.state.menu.labelWidth) + CRLF;
        if (c.separator != nullptr && c.separator != rule) body += std::string(c.separator) + CRLF;
        for (int k = 1; k <= ctx_.state.menu.fileRowCount; ++k)
            body += ctx_.catalogue.fileLines[k] + CRLF;
        body += SCRIPT_OFF FF CRLF;
        EXPECT_TRUE(EndsWith(tp_.printer.bytes, body));
    }
}

TEST_F(LabelFixture, LongLogoNoteAndFileLinesAreCutToTheLabel) {
    ChooseLabel(PrinterModel::Fx, 2, 1);
    ctx_.logoLines[11] = std::string(70, 'L');
    ctx_.catalogue.noteLines[1] = std::string(70, 'N');
    ctx_.catalogue.fileLines[1] = std::string(70, 'F');
    (void)PrintRun(ctx_, EscapeBetweenLabels);
    const auto lines = PrintedLines();
    EXPECT_EQ(lines[5], std::string(57, 'L'));
    EXPECT_EQ(lines[13], BODY_MODE "  " + std::string(53, 'N'));
    EXPECT_EQ(lines[17], std::string(57, 'F'));
}

}  // namespace
}  // namespace tabry
