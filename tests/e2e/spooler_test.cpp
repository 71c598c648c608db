// Printing without a file printer: a whole label run goes to `lp`, a raw queue of a private
// CUPS daemon passes it to a network printer (the AppSocket backend, as for a printer on port
// 9100), and the printer, this test listening on a port of its own, must receive exactly the
// bytes the same run writes to a plain file. And tabry-preview as a virtual printer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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

// Two labels of the work disk, the first a master, then the exit: everything the program
// sends in a session. Returns the bytes written when the printer is the session's file.
std::string PrintTwoLabels(const FatDisk& disk, const std::optional<std::string>& printer) {
    SessionOptions options = WithDrives(disk.Image());
    options.printer = printer;
    TabrySession tabry(options);
    const Steps steps(tabry);
    LabelFlow flow;
    flow.notes = {"Through the spooler"};
    flow.noteLines = NoteLines(Printer::Fx, flow.size, flow.type);
    flow.count = 2;
    flow.master = true;
    flow.fileLabels = false;  // the disk lists more files than the label holds
    EXPECT_TRUE(steps.ToClosingQuestions(flow));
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

}  // namespace
}  // namespace tabry::e2e
