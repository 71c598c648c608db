// Printing without a file printer: a whole label run goes to `lp`, a raw queue of a private
// CUPS daemon passes it to a network printer (the AppSocket backend, as for a printer on port
// 9100), and the printer, this test listening on a port of its own, must receive exactly the
// bytes the same run writes to a plain file. The same queue reached as the program's own
// printer kind (cups:QUEUE), job by job. And tabry-preview as a virtual printer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/batch_run.h"
#include "e2e/byte_listener.h"
#include "e2e/expected_labels.h"
#include "e2e/private_cups.h"
#include "e2e/program_steps.h"
#include "e2e/run_command.h"
#include "e2e/scenario.h"

namespace tabry::e2e {
namespace {

constexpr auto DeliveryLimit = std::chrono::seconds(60);
const std::string Queue = "tabry-raw";

// Where the spooler cannot run the test is skipped; CI must run it, so there it fails.
bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

class Spooler : public ScenarioTest {
  protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (IsSkipped()) return;
        const std::string missing = PrivateCups::Missing();
        if (missing.empty()) return;
        if (InCi()) {
            FAIL() << missing << " is not installed (Debian's cups): CI must run this test";
        } else {
            GTEST_SKIP() << missing << " is not installed (Debian's cups): no spooler to test";
        }
    }
};

// Two labels of the work disk, the first a master.
LabelFlow TwoLabels() {
    LabelFlow flow;
    flow.notes = {"Through the spooler"};
    flow.noteLines = NoteLines(Printer::Fx, flow.size, flow.type);
    flow.count = 2;
    flow.master = true;
    flow.fileLabels = false;  // the disk lists more files than the label holds
    return flow;
}

// Two labels, then the exit: everything the program sends in a session. Returns the bytes
// written when the printer is the session's file.
std::string PrintTwoLabels(const FatDisk& disk, const std::optional<std::string>& printer) {
    SessionOptions options = WithDrives(disk.Image());
    options.printer = printer;
    TabrySession tabry(options);
    const Steps steps(tabry);
    EXPECT_TRUE(steps.ToClosingQuestions(TwoLabels()));
    EXPECT_EQ(steps.LeaveThroughClosingQuestions(), 0);
    return printer ? "" : tabry.PrinterBytes();
}

TEST_F(Spooler, ARawQueueDeliversTheRunUnchangedToANetworkPrinter) {
    const FatDisk disk(360, WorkLabel, WorkTree());
    const std::string toFile = PrintTwoLabels(disk, std::nullopt);
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(toFile.size(), 1000u);

    ByteListener printer;
    ASSERT_TRUE(printer.Listening());
    PrivateCups cups;
    if (!cups.Start()) {
        if (InCi()) FAIL() << "cupsd did not start:\n" << cups.Log();
        GTEST_SKIP() << "cupsd cannot run here:\n" << cups.Log();
    }
    ASSERT_TRUE(cups.AddRawQueue(Queue, "socket://127.0.0.1:" + std::to_string(printer.Port())));
    PrintTwoLabels(disk, "|" + cups.RawPrintCommand(Queue));
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(printer.WaitFor(toFile.size(), DeliveryLimit))
        << printer.Received().size() << " of " << toFile.size()
        << " bytes arrived; the spooler's log:\n"
        << cups.Log();
    EXPECT_TRUE(SameBytes(toFile, printer.Received()));
}

TEST_F(Spooler, TheVirtualPrinterWritesAPdfOfTheLabels) {
    // tabry-preview reading standard input stands for the printer: once Tabry has ended, the
    // two labels are two pages of 252 x 108 points.
    const FatDisk disk(360, WorkLabel, WorkTree());
    const test::ScratchDir out;
    const std::string pdf = out.Path() + "/labels.pdf";
    PrintTwoLabels(disk,
                   "|" + ShellQuote(TABRY_PREVIEW_BINARY) + " --pdf -o " + ShellQuote(pdf) + " -");
    ASSERT_FALSE(HasFailure());
    const CommandResult info = RunCommand({"pdfinfo", pdf});
    ASSERT_EQ(info.status, 0) << "no PDF at " << pdf;
    const auto pages = info.output.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info.output;
    EXPECT_EQ(std::stoi(info.output.substr(pages + 6)), 2) << info.output;
    EXPECT_NE(info.output.find("Page size:       252 x 108 pts"), std::string::npos) << info.output;
}

// ---- The spooler's own printer kind: TABRY_LPT1=cups:QUEUE ----

constexpr std::string_view ExitReset = "\x1b@";
const ScreenText LabelsNotPrinted = {25, 17, " Printer not ready: the labels were not printed "};

// A raw queue of a private spooler whose device is a network printer this test plays; the
// program reaches the spooler through CUPS_SERVER, as any client of it would.
class CupsQueue : public Spooler {
  protected:
    void SetUp() override {
        Spooler::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(printer_.Listening());
        if (!cups_.Start()) {
            if (InCi()) FAIL() << "cupsd did not start:\n" << cups_.Log();
            GTEST_SKIP() << "cupsd cannot run here:\n" << cups_.Log();
        }
        ASSERT_TRUE(
            cups_.AddRawQueue(Queue, "socket://127.0.0.1:" + std::to_string(printer_.Port())));
    }

    std::vector<std::string> Environment() const { return {"CUPS_SERVER=" + cups_.Server()}; }

    // Waits until the printer holds `expected`, and tells how much of it came.
    ::testing::AssertionResult Delivered(const std::string& expected) const {
        if (!printer_.WaitFor(expected.size(), DeliveryLimit)) {
            return ::testing::AssertionFailure()
                   << printer_.Received().size() << " of " << expected.size()
                   << " bytes arrived; the spooler's log:\n"
                   << cups_.Log();
        }
        return SameBytes(expected, printer_.Received());
    }

    ByteListener printer_;
    PrivateCups cups_;
};

TEST_F(CupsQueue, TheLabelsReachThePrinterWhileTheClosingQuestionsWait) {
    const FatDisk disk(360, WorkLabel, WorkTree());
    const std::string session = PrintTwoLabels(disk, std::nullopt);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(session.ends_with(ExitReset));
    const std::string run = session.substr(0, session.size() - ExitReset.size());

    SessionOptions options = WithDrives(disk.Image());
    options.printer = "cups:" + Queue;
    options.environment.push_back("CUPS_SERVER=" + cups_.Server());
    TabrySession tabry(options);
    const Steps steps(tabry);
    ASSERT_TRUE(steps.ToClosingQuestions(TwoLabels()));
    // The set-up and both labels are one job, printed while the program still asks.
    EXPECT_TRUE(Delivered(run));
    EXPECT_EQ(printer_.ConnectionsClosed(), 1);
    EXPECT_EQ(steps.LeaveThroughClosingQuestions(), 0);
    // The reset at the exit follows as a job of its own.
    EXPECT_TRUE(Delivered(session));
    EXPECT_EQ(printer_.ConnectionsClosed(), 2);
}

TEST_F(CupsQueue, AQueueThatDoesNotExistIsToldOnTheScreen) {
    const FatDisk disk(360, WorkLabel, WorkTree());
    SessionOptions options = WithDrives(disk.Image());
    options.printer = "cups:no-such-queue";
    options.environment.push_back("CUPS_SERVER=" + cups_.Server());
    TabrySession tabry(options);
    const Steps steps(tabry);
    const LabelFlow flow = TwoLabels();
    ASSERT_TRUE(steps.ToRun(flow));
    EXPECT_TRUE(steps.Await({LabelsNotPrinted}));
    ASSERT_TRUE(steps.Await({ClosingReady}));
    EXPECT_EQ(steps.LeaveThroughClosingQuestions(), 0);
    EXPECT_EQ(printer_.Received(), "");
}

// A batch whose queue cannot take the labels stops with status 1 and the spooler's reason;
// the printer receives nothing.
TEST_F(CupsQueue, ABatchTellsWhyTheQueueDidNotTakeTheLabels) {
    const FatDisk disk(360, WorkLabel, WorkTree());
    const TabryCommand batch(StandardLogo());
    const struct {
        const char* name;
        std::vector<std::vector<std::string>> before;  // administration run first
        std::string queue;
        std::string reason;
    } cases[] = {
        {"missing", {}, "no-such-queue", "(The printer or class does not exist.)"},
        {"stopped", {{"cupsdisable", Queue}}, Queue, "(the queue is stopped)"},
        {"refusing",
         {{"cupsenable", Queue}, {"cupsreject", Queue}},
         Queue,
         "(Destination \"tabry-raw\" is not accepting jobs.)"},
    };
    for (const auto& c : cases) {
        for (const auto& command : c.before) ASSERT_TRUE(cups_.Administer(command)) << c.name;
        std::vector<std::string> environment = Environment();
        environment.push_back("TABRY_LPT1=cups:" + c.queue);
        const CommandRun run = batch.Run({"--batch", disk.Image()}, environment);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.err.find("tabry: the printer (TABRY_LPT1 cups:" + c.queue +
                               ") did not take the labels of " + disk.Image() + " " + c.reason +
                               ": 0 of 1 label printed; stopped\n"),
                  std::string::npos)
            << c.name << ": " << run.err;
    }
    EXPECT_EQ(printer_.Received(), "");
}

TEST_F(CupsQueue, ABatchToTheDefaultDestinationPrintsWhatItPrintsToAFile) {
    const FatDisk disk(360, WorkLabel, WorkTree());
    const TabryCommand batch(StandardLogo());
    const std::vector<std::string> arguments = {"--batch", "--count=2", disk.Image()};
    ASSERT_EQ(batch.Run(arguments).status, 0);
    const std::string toFile = batch.PrinterBytes();
    ASSERT_TRUE(cups_.Administer({"lpadmin", "-d", Queue}));
    std::vector<std::string> environment = Environment();
    environment.push_back("TABRY_LPT1=cups:");
    const CommandRun run = batch.Run(arguments, environment);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Delivered(toFile));
    EXPECT_EQ(printer_.ConnectionsClosed(), 2) << "the labels, then the reset at the end";
}

}  // namespace
}  // namespace tabry::e2e
