// The spooler's printer kind: what goes out as one job, and when.
#include "devices/printer_port_cups.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devices/printer_port.h"
#include "support/loopback_port.h"

namespace tabry {
namespace {

constexpr std::chrono::milliseconds ShortTimeout{2000};

// A spooler that keeps the jobs it is sent and refuses the ones it is told to.
struct Spooler {
    // Refused jobs are recorded too, since a job is stored before its answer is looked up.
    std::vector<std::string> jobs;
    std::vector<std::string> answers;  // one a job, in order; none left: taken

    // An empty string means the job was taken, any other text is the reason for refusing it. The
    // function keeps a pointer to this Spooler, so the Spooler must outlive the port, whose
    // destructor may still send a job; the tests declare it first for that.
    CupsPrinterPort::SendJob Sender() {
        return [this](std::string_view bytes) {
            jobs.emplace_back(bytes);
            if (answers.empty()) return std::string();
            std::string answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
    }
};

void Send(PrinterPort& port, std::string_view bytes) {
    EXPECT_EQ(port.Write(bytes), bytes.size()) << "every byte is taken";
}

// Writes are only collected; EndRun joins all since the last run into one job. What is written
// after the last EndRun waits for the port's destructor.
TEST(CupsPort, EachRunGoesAsOneJobWithTheSetUpBeforeItAndTheExitResetLast) {
    Spooler spooler;
    {
        CupsPrinterPort port(spooler.Sender());
        Send(port, "reset;");
        Send(port, "ready;");
        Send(port, "label 1;");
        Send(port, "label 2;");
        EXPECT_TRUE(spooler.jobs.empty()) << "nothing goes before the run ends";
        EXPECT_EQ(port.EndRun(), "");
        EXPECT_EQ(port.EndRun(), "") << "a run of nothing is no job";
        Send(port, "ready;");
        Send(port, "label 3;");
        EXPECT_EQ(port.EndRun(), "");
        Send(port, "exit reset;");
        // The exit reset is still held back here; it becomes the third job when the block ends.
        EXPECT_EQ(spooler.jobs.size(), 2u);
    }
    EXPECT_EQ(spooler.jobs, (std::vector<std::string>{"reset;ready;label 1;label 2;",
                                                      "ready;label 3;", "exit reset;"}));
}

// Bytes left over when the port is destroyed are sent only if a run was taken before. With no run,
// both "set-up;" and "exit reset;" are dropped. A refused run shows as one recorded job and the
// exit reset is dropped. After a taken run the reset follows as a second job.
TEST(CupsPort, SetUpThatNoRunFollowsGoesOnlyAfterARunWentOut) {
    const struct {
        const char* name;
        bool run;
        std::vector<std::string> answers;
        std::vector<std::string> jobs;
    } cases[] = {
        {"nothing printed", false, {}, {}},
        {"the run refused", true, {"the queue is stopped"}, {"set-up;label;"}},
        {"the run taken", true, {}, {"set-up;label;", "exit reset;"}},
    };
    for (const auto& c : cases) {
        Spooler spooler;
        // The answers must be in place before the port sends its first job.
        spooler.answers = c.answers;
        {
            CupsPrinterPort port(spooler.Sender());
            Send(port, "set-up;");
            if (c.run) {
                Send(port, "label;");
                (void)port.EndRun();
            }
            Send(port, "exit reset;");
        }
        EXPECT_EQ(spooler.jobs, c.jobs) << c.name;
    }
}

// The one answer is used up by the first run, so the second finds none and is taken. "label 1;"
// must not turn up in the second job: a refused run is discarded, not kept for another try.
TEST(CupsPort, ARefusedRunTellsWhyAndIsNotSentAgain) {
    Spooler spooler;
    spooler.answers = {"The printer or class does not exist."};
    CupsPrinterPort port(spooler.Sender());
    Send(port, "label 1;");
    EXPECT_EQ(port.EndRun(), "The printer or class does not exist.");
    Send(port, "label 2;");
    EXPECT_EQ(port.EndRun(), "");
    EXPECT_EQ(spooler.jobs, (std::vector<std::string>{"label 1;", "label 2;"}));
}

TEST(CupsPort, TheSettingNamesAQueueAndASpoolerOutOfReachFailsTheRun) {
    // Where the spooler is comes from the client's settings; here one that does not answer.
    ASSERT_EQ(::setenv("CUPS_SERVER",
                       ("127.0.0.1:" + std::to_string(test::UnusedLoopbackPort())).c_str(), 1),
              0);
    // The setting doubles as a file name, so that the last check can tell that the `cups:` prefix
    // was understood and no file was created in the working folder.
    const std::filesystem::path file = "cups:tabry-raw";
    std::unique_ptr<PrinterPort> port = OpenPrinterPort(file.string(), ShortTimeout);
    ASSERT_NE(dynamic_cast<CupsPrinterPort*>(port.get()), nullptr);
    Send(*port, "label;");
    // The wording comes from the CUPS library, so only the presence of a reason is checked.
    EXPECT_NE(port->EndRun(), "");
    // The port is destroyed while CUPS_SERVER still names the dead address, so its destructor
    // cannot reach a real spooler either.
    port.reset();
    ::unsetenv("CUPS_SERVER");
    EXPECT_FALSE(std::filesystem::exists(file)) << "no printer file of that name";
}

}  // namespace
}  // namespace tabry
