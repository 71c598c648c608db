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
        ctx_.screen.PrintAt(25, 1, {7, 1}, std::string(80, '='));
        tp_.display.onPresent = [this](const Screen& screen) {
            const std::string row = screen.RowText(25);
            if (row != std::string(80, '=')) shown_.push_back(row);
        };
    }
    void PrintLabels() {
        SendAsJob(ctx_, JobKind::Labels, [&] { (void)PrintRun(ctx_, EscapeBetweenLabels); });
    }
    // Row 25 as it stood whenever it differed from the row before the job.
    std::vector<std::string> shown_;
};

TEST_F(PrinterJobs, APrinterThatStopsMidRunGetsNothingMoreOfTheRun) {
    ctx_.state.print.labelsRequested = 3;
    tp_.printer.capacity = 100;
    std::size_t triedAtStop = 0;
    tp_.printer.onWrite = [&] {
        if (triedAtStop == 0 && tp_.printer.bytes.size() == 100) triedAtStop = tp_.printer.writes;
    };
    PrintLabels();
    EXPECT_EQ(tp_.printer.bytes.size(), 100u);
    EXPECT_EQ(tp_.printer.writes, triedAtStop) << "the write that did not go whole was the last";
    EXPECT_EQ(ctx_.state.print.labelsPrinted, 3) << "the run goes on to its end";
    tp_.printer.capacity = static_cast<std::size_t>(-1);
    SendAsJob(ctx_, JobKind::SetUp, [&] { ResetPrinter(ctx_.printer); });
    EXPECT_EQ(tp_.printer.writes, triedAtStop + 3) << "the next job tries the printer again";
    EXPECT_EQ(tp_.printer.bytes.substr(100), ESC "@" ESC "0" ESC "C\x0C");

    const std::string notice =
        std::string(16, '=') + LabelsNotice + std::string(80 - 16 - LabelsNotice.size(), '=');
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.front(), notice);
    for (const std::string& row : shown_) EXPECT_EQ(row, notice);
    EXPECT_EQ(ctx_.screen.RowText(25), std::string(80, '=')) << "the row is put back";
    EXPECT_EQ(ctx_.screen.At(25, 17).attr, MakeAttr(7, 1));
}

TEST_F(PrinterJobs, EveryJobOfAnOffPrinterIsToldOnceAndTakesOneWrite) {
    tp_.printer.refuse = true;
    const double before = tp_.clock.now;
    SendAsJob(ctx_, JobKind::SetUp, [&] { ResetPrinter(ctx_.printer); });
    EXPECT_EQ(tp_.printer.writes, 1u);
    EXPECT_NEAR(tp_.clock.now - before, 2.0, 0.01);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.front().substr(16, SetUpNotice.size()), SetUpNotice);

    shown_.clear();
    ctx_.state.print.labelsRequested = 5;
    PrintLabels();
    EXPECT_EQ(tp_.printer.writes, 2u);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.front().substr(16, LabelsNotice.size()), LabelsNotice);
}

TEST_F(PrinterJobs, AJobThatWentWholeShowsNothing) {
    ctx_.state.print.labelsRequested = 2;
    const double before = tp_.clock.now;
    PrintLabels();
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(tp_.clock.now, before);
}

// A printer that stops in the third label of three: two labels went out whole, and the notice
// says so.
TEST_F(PrinterJobs, APartialPrintTellsAfterWhichLabelItStopped) {
    ctx_.state.print.labelsRequested = 2;
    PrintLabels();
    const std::size_t twoLabels = tp_.printer.bytes.size();
    for (const std::size_t more : {std::size_t{0}, std::size_t{40}}) {
        SCOPED_TRACE(more);
        tp_.printer.bytes.clear();
        shown_.clear();
        ctx_.state.print.labelsRequested = 3;
        ctx_.state.print.labelsPrinted = 0;
        tp_.printer.capacity = twoLabels + more;
        PrintLabels();
        const std::string notice = " Printer not ready: printing stopped after label 2 ";
        ASSERT_FALSE(shown_.empty());
        EXPECT_EQ(shown_.front().substr(14, notice.size()), notice);
    }
}

// A print command that took every write but ended with some bytes unread: the labels that
// ended in what it never took do not count.
TEST_F(PrinterJobs, LabelsLeftUnreadByAnEndedCommandDoNotCount) {
    ctx_.state.print.labelsRequested = 2;
    PrintLabels();
    const std::size_t twoLabels = tp_.printer.bytes.size();
    tp_.printer.bytes.clear();
    ctx_.state.print.labelsRequested = 3;
    ctx_.state.print.labelsPrinted = 0;
    PrintLabels();
    tp_.printer.bytes.clear();
    shown_.clear();
    ctx_.state.print.labelsPrinted = 0;
    tp_.printer.lost = 3 * twoLabels / 2 - twoLabels + 1;  // into the second label
    PrintLabels();
    const std::string notice = " Printer not ready: printing stopped after label 1 ";
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.front().substr(14, notice.size()), notice);
}

// A printer that fails without refusing a write (a print command that ended with an error)
// fails the job under way once its bytes are out; none of its labels counts.
TEST_F(PrinterJobs, APrinterThatFailedMeanwhileFailsTheJob) {
    ctx_.state.print.labelsRequested = 2;
    tp_.printer.failed = true;
    PrintLabels();
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.front().substr(16, LabelsNotice.size()), LabelsNotice);
}

// The body mode sent as the lead of the print: a printer that does not take it costs no second
// wait, and the print's notice is the only one.
TEST_F(PrinterJobs, ALeadThatIsLostTurnsTheNextJobOffFromItsStart) {
    tp_.printer.refuse = true;
    tp_.printer.holdsUp = true;
    SendAsLead(ctx_, [&] { SetBodyMode(ctx_.printer); });
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(tp_.printer.holdUps, 1);
    ctx_.state.print.labelsRequested = 2;
    PrintLabels();
    EXPECT_EQ(tp_.printer.holdUps, 1);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.front().substr(16, LabelsNotice.size()), LabelsNotice);
}

// A spooler that could not take the run: the whole run is lost, and told as such; the set-up
// jobs around it are not.
TEST_F(PrinterJobs, ARunThePortCouldNotSendIsToldAsLabelsNotPrinted) {
    ctx_.state.print.labelsRequested = 2;
    tp_.printer.runFailure = "the queue is stopped";
    PrintLabels();
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.front().substr(16, LabelsNotice.size()), LabelsNotice);
    EXPECT_EQ(ctx_.state.print.labelsPrinted, 2);
    EXPECT_EQ(ctx_.printerJob.history.reason, "the queue is stopped");

    shown_.clear();
    SendAsJob(ctx_, JobKind::SetUp, [&] { ResetPrinter(ctx_.printer); });
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(ctx_.printerJob.history.reason, "") << "each job starts without a reason";
}

}  // namespace
}  // namespace tabry::test
