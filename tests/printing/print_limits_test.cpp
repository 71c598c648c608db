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
    DiskCatalogue& c = ctx.catalogue;
    c.DirCount = INT_MAX;
    c.FileCount = INT_MAX;
    c.TotalBytes = UINT32_MAX;
    c.FreeBytes = UINT32_MAX;
    for (auto& line : ctx.logoLines) line = std::string(120, 'L');
    for (auto& line : c.NoteLines) line = std::string(120, 'N');
    for (auto& line : c.FileLines) line = std::string(120, 'F');
    ctx.state.print.ContinuationLabels = true;
    ctx.state.settings.PrintColours = {6, 6, 6};
    for (const PrinterModel model : {PrinterModel::Fx, PrinterModel::Lq}) {
        for (int size = 1; size <= 4; ++size) {
            for (int type = 1; type <= 6; ++type) {
                for (const bool date : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << "model " << static_cast<int>(model) << " size " << size
                                 << " type " << type << " date " << date);
                    tp.printer.bytes.clear();
                    ChooseLabel(model, size, type);
                    ctx.state.settings.PrintDate = date;
                    ctx.state.label.LabelTitle = std::string(18, 'T');
                    ctx.state.print.LabelsPrinted = 0;
                    (void)PrintRun(ctx, EscapeBetweenLabels);
                    std::size_t longest = 0;
                    for (const std::string& line : PrintedLines())
                        longest = std::max(longest, line.size() + 2);
                    EXPECT_LT(longest, 100u);
                    const bool colours = tp.printer.bytes.find("\x1Br") != std::string::npos;
                    EXPECT_EQ(colours, model == PrinterModel::Lq);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tabry
