/*
 * Prints labels with counts and texts at their limits for 2 printers x 4 sizes x 6 types x date on
 * or off, 96 combinations in all, and checks the longest line and the colour codes of each. The
 * data is set once before the loops; the bytes, the title and the count of printed labels are set
 * again for each combination.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/printer_jobs.h"
#include "printing/label_fixture.h"

namespace tabry {
namespace {

using namespace test;

// Every label on both printers and all sizes and types, with everything as long as it can be:
// no line reaches 100 bytes, and only LQ printers are sent colour codes.
TEST_F(LabelFixture, NoLineReachesHundredBytesAndFxNeverGetsColourCodes) {
    DiskCatalogue& c = ctx_.catalogue;
    c.dirCount = INT_MAX;
    c.fileCount = INT_MAX;
    c.totalBytes = UINT32_MAX;
    c.freeBytes = UINT32_MAX;
    // 120 characters is beyond the limit of 100, so a line that is sent uncut fails the test.
    for (auto& line : ctx_.logoLines) line = std::string(120, 'L');
    for (auto& line : c.noteLines) line = std::string(120, 'N');
    for (auto& line : c.fileLines) line = std::string(120, 'F');
    ctx_.state.print.continuationLabels = true;
    // Colours are set for both printers, so the Fx runs have something to leave out.
    ctx_.state.settings.printColours = {6, 6, 6};
    for (const PrinterModel model : {PrinterModel::Fx, PrinterModel::Lq}) {
        for (int size = 1; size <= 4; ++size) {
            for (int type = 1; type <= 6; ++type) {
                for (const bool date : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << "model " << static_cast<int>(model) << " size " << size
                                 << " type " << type << " date " << date);
                    tp_.printer.bytes.clear();
                    ChooseLabel(model, size, type);
                    ctx_.state.settings.printDate = date;
                    ctx_.state.label.labelTitle = std::string(18, 'T');
                    ctx_.state.print.labelsPrinted = 0;
                    (void)PrintRun(ctx_, EscapeBetweenLabels);
                    std::size_t longest = 0;
                    // PrintedLines gives the lines without their line end; the 2 adds CR and LF
                    // back. Control codes count as well.
                    for (const std::string& line : PrintedLines())
                        longest = std::max(longest, line.size() + 2);
                    EXPECT_LT(longest, 100u);
                    const bool colours = tp_.printer.bytes.find("\x1Br") != std::string::npos;
                    // The comparison works both ways: an Lq stream without colour codes fails too.
                    EXPECT_EQ(colours, model == PrinterModel::Lq);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tabry
