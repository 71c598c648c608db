// Printer jobs: a printer that stops taking bytes costs one failed write a job, nothing of the
// job is sent after it, the next job tries again, and a job that lost bytes is told on screen.
#include <gtest/gtest.h>

#include <string>

#include "app/printer_jobs.h"
#include "dialogs/printer_report.h"
#include "printing/epson_codes.h"
#include "printing/label_fixture.h"
#include "printing/primitives.h"

namespace tabry::test {
namespace {

const std::string LabelsNotice = " Printer not ready: the labels were not printed ";
const std::string SetUpNotice = " Printer not ready: it did not take its set-up ";

class PrinterJobs : public LabelFixture {
  protected:
    PrinterJobs() {
        ctx.screen.PrintAt(25, 1, {7, 1}, std::string(80, '='));
        tp.display.onPresent = [this](const Screen& screen) {
            const std::string row = screen.RowText(25);
            if (row != std::string(80, '=')) shown.push_back(row);
        };
    }
    void PrintLabels() {
        SendAsJob(ctx, JobKind::Labels, [&] { (void)PrintRun(ctx, EscapeBetweenLabels); });
    }
    // Row 25 as it stood whenever it differed from the row before the job.
    std::vector<std::string> shown;
};

TEST_F(PrinterJobs, APrinterThatStopsMidRunGetsNothingMoreOfTheRun) {
    ctx.state.print.LabelsRequested = 3;
    tp.printer.capacity = 100;
    std::size_t triedAtStop = 0;
    tp.printer.onWrite = [&] {
        if (triedAtStop == 0 && tp.printer.bytes.size() == 100) triedAtStop = tp.printer.writes;
    };
    PrintLabels();
    EXPECT_EQ(tp.printer.bytes.size(), 100u);
    EXPECT_EQ(tp.printer.writes, triedAtStop) << "the write that did not go whole was the last";
    EXPECT_EQ(ctx.state.print.LabelsPrinted, 3) << "the run goes on to its end";
    tp.printer.capacity = static_cast<std::size_t>(-1);
    SendAsJob(ctx, JobKind::SetUp, [&] { ResetPrinter(ctx); });
    EXPECT_EQ(tp.printer.writes, triedAtStop + 3) << "the next job tries the printer again";
    EXPECT_EQ(tp.printer.bytes.substr(100), ESC "@" ESC "0" ESC "C\x0C");

    const std::string notice =
        std::string(16, '=') + LabelsNotice + std::string(80 - 16 - LabelsNotice.size(), '=');
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), notice);
    for (const std::string& row : shown) EXPECT_EQ(row, notice);
    EXPECT_EQ(ctx.screen.RowText(25), std::string(80, '=')) << "the row is put back";
    EXPECT_EQ(ctx.screen.At(25, 17).attr, MakeAttr(7, 1));
}

TEST_F(PrinterJobs, EveryJobOfAnOffPrinterIsToldOnceAndTakesOneWrite) {
    tp.printer.refuse = true;
    const double before = tp.clock.now;
    SendAsJob(ctx, JobKind::SetUp, [&] { ResetPrinter(ctx); });
    EXPECT_EQ(tp.printer.writes, 1u);
    EXPECT_NEAR(tp.clock.now - before, 2.0, 0.01);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().substr(16, SetUpNotice.size()), SetUpNotice);

    shown.clear();
    ctx.state.print.LabelsRequested = 5;
    PrintLabels();
    EXPECT_EQ(tp.printer.writes, 2u);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().substr(16, LabelsNotice.size()), LabelsNotice);
}

TEST_F(PrinterJobs, AJobThatWentWholeShowsNothing) {
    ctx.state.print.LabelsRequested = 2;
    const double before = tp.clock.now;
    PrintLabels();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(tp.clock.now, before);
}

// A printer that stops in the third label of three: two labels went out whole, and the notice
// says so.
TEST_F(PrinterJobs, APartialPrintTellsAfterWhichLabelItStopped) {
    ctx.state.print.LabelsRequested = 2;
    PrintLabels();
    const std::size_t twoLabels = tp.printer.bytes.size();
    for (const std::size_t more : {std::size_t{0}, std::size_t{40}}) {
        SCOPED_TRACE(more);
        tp.printer.bytes.clear();
        shown.clear();
        ctx.state.print.LabelsRequested = 3;
        ctx.state.print.LabelsPrinted = 0;
        tp.printer.capacity = twoLabels + more;
        PrintLabels();
        const std::string notice = " Printer not ready: printing stopped after label 2 ";
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front().substr(14, notice.size()), notice);
    }
}

// A print command that took every write but ended with some bytes unread: the labels that
// ended in what it never took do not count.
TEST_F(PrinterJobs, LabelsLeftUnreadByAnEndedCommandDoNotCount) {
    ctx.state.print.LabelsRequested = 2;
    PrintLabels();
    const std::size_t twoLabels = tp.printer.bytes.size();
    tp.printer.bytes.clear();
    ctx.state.print.LabelsRequested = 3;
    ctx.state.print.LabelsPrinted = 0;
    PrintLabels();
    tp.printer.bytes.clear();
    shown.clear();
    ctx.state.print.LabelsPrinted = 0;
    tp.printer.lost = 3 * twoLabels / 2 - twoLabels + 1;  // into the second label
    PrintLabels();
    const std::string notice = " Printer not ready: printing stopped after label 1 ";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().substr(14, notice.size()), notice);
}

// A printer that fails without refusing a write (a print command that ended with an error)
// fails the job under way once its bytes are out; none of its labels counts.
TEST_F(PrinterJobs, APrinterThatFailedMeanwhileFailsTheJob) {
    ctx.state.print.LabelsRequested = 2;
    tp.printer.failed = true;
    PrintLabels();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().substr(16, LabelsNotice.size()), LabelsNotice);
}

// The body mode sent as the lead of the print: a printer that does not take it costs no second
// wait, and the print's notice is the only one.
TEST_F(PrinterJobs, ALeadThatIsLostTurnsTheNextJobOffFromItsStart) {
    tp.printer.refuse = true;
    tp.printer.holdsUp = true;
    SendAsLead(ctx, [&] { SetBodyMode(ctx); });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(tp.printer.holdUps, 1);
    ctx.state.print.LabelsRequested = 2;
    PrintLabels();
    EXPECT_EQ(tp.printer.holdUps, 1);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().substr(16, LabelsNotice.size()), LabelsNotice);
}

// A spooler that could not take the run: the whole run is lost, and told as such; the set-up
// jobs around it are not.
TEST_F(PrinterJobs, ARunThePortCouldNotSendIsToldAsLabelsNotPrinted) {
    ctx.state.print.LabelsRequested = 2;
    tp.printer.runFailure = "the queue is stopped";
    PrintLabels();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().substr(16, LabelsNotice.size()), LabelsNotice);
    EXPECT_EQ(ctx.state.print.LabelsPrinted, 2);
    EXPECT_EQ(ctx.printerJob.reason, "the queue is stopped");

    shown.clear();
    SendAsJob(ctx, JobKind::SetUp, [&] { ResetPrinter(ctx); });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ctx.printerJob.reason, "") << "each job starts without a reason";
}

}  // namespace
}  // namespace tabry::test
