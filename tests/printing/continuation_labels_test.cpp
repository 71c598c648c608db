/*
 * Checks the continuation labels that carry file lines which do not fit on the main label. The
 * tests choose a label size and type, fill the catalogue with numbered lines, run the print job
 * and compare the end of the printer's byte stream with sequences built here. The numbered lines
 * show exactly where one label stops and the next begins. The last test prints nothing: it asks
 * FilesLeftOff how many names remain once the permitted labels are full.
 */
#include <gtest/gtest.h>

#include "app/printer_jobs.h"
#include "label/label_layout.h"
#include "printing/epson_codes.h"
#include "printing/label_fixture.h"

namespace tabry {
namespace {

using namespace test;

// Builds the bytes expected for one continuation label holding lines first to last, both included.
// Unlike a main label it has no SCRIPT_OFF before the form feed. The body mode is a parameter
// because the LQ adds a colour sequence to it.
std::string ContinuationLabel(int first, int last, std::string bodyMode = BODY_MODE) {
    std::string label = CONTINUATION_FEED + bodyMode;
    for (int k = first; k <= last; ++k) label += "LINE " + std::to_string(k) + CRLF;
    return label + FF CRLF;
}

// Moves on by one byte after a match, so overlapping matches would count too.
int Count(std::string_view text, std::string_view what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(LabelFixture, HundredFilesOnSmallNotesAndFilesLabelTakeTwoContinuationLabels) {
    ChooseLabel(PrinterModel::Fx, 2, 4);
    FillFileLines(100);
    ctx_.state.print.continuationLabels = true;
    (void)PrintRun(ctx_, EscapeBetweenLabels);
    std::string label;
    for (int k = 1; k <= 8; ++k) label += "LINE " + std::to_string(k) + CRLF;
    label += SCRIPT_OFF FF CRLF;
    EXPECT_TRUE(
        EndsWith(tp_.printer.bytes, label + ContinuationLabel(9, 24) + ContinuationLabel(25, 40)));
    EXPECT_EQ(Count(tp_.printer.bytes, ESC "3\x08"), 2);
}

TEST_F(LabelFixture, NoMoreThanFiveContinuationLabelsFollowALabel) {
    ChooseLabel(PrinterModel::Fx, 2, 4);
    FillFileLines(750);
    ctx_.state.print.continuationLabels = true;
    ctx_.state.print.labelsRequested = 2;
    (void)PrintRun(ctx_, EscapeBetweenLabels);
    EXPECT_EQ(Count(tp_.printer.bytes, ESC "3\x08"), 10);
    EXPECT_TRUE(EndsWith(tp_.printer.bytes, ContinuationLabel(73, 88)));
    EXPECT_EQ(Count(tp_.printer.bytes, "LINE 89" CRLF), 0);
}

TEST_F(LabelFixture, ContinuationRowsFollowModelAndSize) {
    struct Case {
        PrinterModel model;
        int size;
        int type;
        int first;  // first and last line of the continuation label
        int last;
    };
    const Case cases[] = {
        {PrinterModel::Fx, 1, 5, 8, 17},
        {PrinterModel::Fx, 4, 5, 14, 29},
        {PrinterModel::Lq, 1, 5, 6, 13},
        {PrinterModel::Lq, 3, 3, 6, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " first " << c.first);
        // The fixture lives through the whole loop, so the bytes and the label count of one case
        // must be cleared before the next.
        tp_.printer.bytes.clear();
        ctx_.state.print.labelsPrinted = 0;
        ChooseLabel(c.model, c.size, c.type);
        // Just enough files to fill the main label and one continuation label. More would start a
        // second one, and the output would no longer end at c.last.
        FillFileLines(c.last * FilesPerRow(LabelSizeOf(c.size)));
        ctx_.state.print.continuationLabels = true;
        (void)PrintRun(ctx_, EscapeBetweenLabels);
        const std::string lastOnLabel = "LINE " + std::to_string(c.first - 1) + CRLF;
        // The fixture sets no print colours, so the LQ colour byte is expected to be 0. It is
        // appended as a char because a NUL inside a literal would end the conversion to
        // std::string.
        const std::string bodyMode =
            c.model == PrinterModel::Lq ? std::string(BODY_MODE ESC "r") + '\0' : BODY_MODE;
        EXPECT_TRUE(EndsWith(tp_.printer.bytes, lastOnLabel + SCRIPT_OFF FF CRLF +
                                                    ContinuationLabel(c.first, c.last, bodyMode)));
    }
}

TEST_F(LabelFixture, WithoutContinuationLabelsTheLabelEndsTheRun) {
    ChooseLabel(PrinterModel::Fx, 2, 4);
    FillFileLines(100);
    (void)PrintRun(ctx_, EscapeBetweenLabels);
    EXPECT_TRUE(EndsWith(tp_.printer.bytes, "LINE 8" CRLF SCRIPT_OFF FF CRLF));
}

// The names left off once the five continuation labels are full, counted on the laid-out
// lines: stacked, the last column may be shorter than the others.
TEST_F(LabelFixture, FilesLeftOffAreThoseOnTheLinesAfterTheLastContinuationLabel) {
    struct Case {
        int size, type, files;
        bool stacked, continuation;
        int leftOff;
    } cases[] = {
        {1, 5, 300, true, true, 72},    // 7 + 5 x 10 lines of 4 names
        {1, 5, 228, true, true, 0},     // exactly full
        {1, 5, 230, true, true, 3},     // 58 rows: the fourth column holds 56, all printed
        {1, 5, 230, false, true, 2},    // across: lines 1 to 57 hold files 1 to 228
        {2, 4, 100, true, true, 0},     // two continuation labels hold the rest
        {1, 5, 300, true, false, 0},    // none asked for: the count question told them
        {4, 5, 1000, true, true, 535},  // 93 lines of 5 of the 750 listed, and 250 unlisted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " files " << c.files);
        ChooseLabel(PrinterModel::Fx, c.size, c.type);
        DiskCatalogue& catalogue = ctx_.catalogue;
        // fileCount is the number of files on the disk, while fileNames is capped at
        // MaxCatalogueFiles. In the last case 93 x 5 = 465 of the 750 listed names are printed,
        // leaving 285, and the 250 unlisted ones bring the result to 535.
        catalogue.fileCount = c.files;
        catalogue.fileNames.assign(static_cast<std::size_t>(std::min(c.files, MaxCatalogueFiles)),
                                   "NAME.TXT");
        ctx_.state.settings.stackFiles = c.stacked;
        ctx_.state.print.continuationLabels = c.continuation;
        EXPECT_EQ(FilesLeftOff(LabelChoicesOf(ctx_.state), ctx_.catalogue), c.leftOff);
    }
}

}  // namespace
}  // namespace tabry
