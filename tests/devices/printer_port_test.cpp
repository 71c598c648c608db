/*
 * Tests the printer port on real files, FIFOs, `/dev/full` and shell commands. OpenPrinterPort
 * chooses by the setting: a leading bar starts a command, other settings here are paths. The tests
 * write bytes and compare the count Write returns with what arrived at the far end. For commands,
 * Close tells whether all went well, while HasFailed and BytesLost can tell of trouble before it.
 * Files, FIFOs and marks lie in a scratch folder of each test's own.
 */
#include "devices/printer_port.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <set>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/process_ids.h"

namespace tabry {
namespace {

using std::chrono::milliseconds;

// Long enough for any machine to move bytes, short enough that a wait that runs out ends the
// test quickly. Nothing here asserts on elapsed time.
constexpr milliseconds ShortTimeout{200};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream is a temporary, so the bytes are written out and the
// file closed by the end of the statement.
void WriteFile(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// GoogleTest makes a new fixture object for each test, so no two tests share a folder.
class PrinterPortTest : public ::testing::Test {
  protected:
    PrinterPortTest() {
        std::string pattern = ::testing::TempDir() + "tabry-port-XXXXXX";
        // mkdtemp puts the final name into `pattern` itself. On failure `dir_` stays empty, and
        // the destructor then runs no removal.
        dir_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~PrinterPortTest() override {
        if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    std::string Path(std::string_view name) const { return dir_ + "/" + std::string(name); }

    std::string dir_;
};

// Bytes a printer is sent: control codes, CP437 and NUL go through unchanged.
const std::string Sample = std::string(
                               "\x1B@\x1B"
                               "C\x0C"
                               "A\xB3"
                               "B\r\n",
                               10) +
                           std::string(1, '\0') + "\xFF";

// A null setting and an empty one are treated alike: /dev/lp0 is tried before /dev/usb/lp0, and
// the plain file is the last resort. Any other setting is returned unchanged, even when a printer
// device exists.
TEST(PrinterSetting, DefaultsToTheFirstPrinterDeviceThatExistsElseAFile) {
    struct Case {
        const char* setting;
        std::set<std::string> existing;
        std::string port;
    };
    const Case cases[] = {
        {nullptr, {"/dev/lp0", "/dev/usb/lp0"}, "/dev/lp0"},
        {nullptr, {"/dev/usb/lp0"}, "/dev/usb/lp0"},
        {nullptr, {}, "tabry-lpt1.prn"},
        {"", {"/dev/lp0"}, "/dev/lp0"},
        {"/tmp/labels.prn", {"/dev/lp0"}, "/tmp/labels.prn"},
        {"|lp -d raw", {}, "|lp -d raw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // The lookup is passed in, so the result depends on the case's own set and not on the
        // devices of the machine.
        const auto exists = [&](const std::string& path) { return c.existing.count(path) > 0; };
        EXPECT_EQ(ResolvePrinterSetting(c.setting, exists), c.port);
    }
}

TEST_F(PrinterPortTest, RegularFileKeepsWhatItHeldAndIsAppendedTo) {
    const std::string path = Path("labels.prn");
    WriteFile(path, "from an earlier run");
    auto port = OpenPrinterPort(path, ShortTimeout);
    // Opening alone must not truncate the file; this is checked before anything is written.
    EXPECT_EQ(ReadFile(path), "from an earlier run");
    EXPECT_EQ(port->Write(Sample), Sample.size());
    EXPECT_EQ(port->Write("\x0C\r\n"), 3u);
    port = OpenPrinterPort(path, ShortTimeout);  // the next session
    EXPECT_EQ(port->Write(Sample), Sample.size());
    // The second port is still open here, so Write must have handed its bytes to the system and
    // not kept them in a buffer until closing.
    EXPECT_EQ(ReadFile(path), "from an earlier run" + Sample + "\x0C\r\n" + Sample);
}

TEST_F(PrinterPortTest, FileThatDoesNotExistIsCreated) {
    const std::string path = Path("new.prn");
    auto port = OpenPrinterPort(path, ShortTimeout);
    struct stat st {};
    // The file is there before the first write: opening creates it.
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    (void)port->Write("x");
    EXPECT_EQ(ReadFile(path), "x");
}

TEST_F(PrinterPortTest, PipeWithoutReaderFailsSilentlyAndIsTriedAgainAtTheNextWrite) {
    const std::string path = Path("lpt");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // A FIFO cannot be opened for writing without blocking while it has no reader. The port is
    // made all the same, and the failure shows only as 0 bytes written.
    auto port = OpenPrinterPort(path, ShortTimeout);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(port->Write(Sample), 0u);

    // O_NONBLOCK lets the reading end open at once, though no writer has the FIFO open yet.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The 12 bytes fit in the pipe's buffer, so the write completes before anyone reads.
    EXPECT_EQ(port->Write(Sample), Sample.size());
    std::string got(64, '\0');
    // read gives -1 on failure; it is raised to 0 before the cast, which would otherwise turn it
    // into a huge size.
    got.resize(
        static_cast<std::size_t>(std::max<ssize_t>(::read(reader, got.data(), got.size()), 0)));
    EXPECT_EQ(got, Sample);

    // The reader goes away: the write fails without a SIGPIPE ending the program.
    ::close(reader);
    EXPECT_EQ(port->Write(Sample), 0u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(PrinterPortTest, WriteThatFindsNoRoomEndsAtTheTimeOut) {
    const std::string path = Path("lpt");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // The reader is opened so that the FIFO accepts bytes at all, but it never reads, so the
    // buffer fills up and stays full.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto port = OpenPrinterPort(path, ShortTimeout);
    // Far more than the pipe holds; nobody reads.
    const std::string big(4 << 20, 'x');
    // The result is a partial count: 4 MiB are offered and a Linux pipe usually holds 64 KiB, so
    // some bytes go out and the rest is given up at the time-out.
    const std::size_t sent = port->Write(big);
    EXPECT_GT(sent, 0u);
    EXPECT_LT(sent, big.size());
    ::close(reader);
}

TEST_F(PrinterPortTest, DeviceThatRefusesEveryByte) {
    // `/dev/full` opens like any device but fails every write with "no space left", so the open
    // succeeds and each write counts 0.
    auto port = OpenPrinterPort("/dev/full", ShortTimeout);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(port->Write(Sample), 0u);
    EXPECT_EQ(port->Write(Sample), 0u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(PrinterPortTest, CommandReceivesEveryByteWithItsOutputDiscarded) {
    const std::string out = Path("out");
    const std::string where = Path("where");
    {
        // `$$` is the shell's own process id, so readlink looks at the shell's outputs. Its own
        // standard output is the pipe of the command substitution and would give the wrong answer.
        auto port = OpenPrinterPort(
            "|cat > '" + out + "'; w=$(readlink /proc/$$/fd/1 /proc/$$/fd/2); echo \"$w\" > '" +
                where + "'",
            milliseconds{5000});
        EXPECT_EQ(port->Write(Sample), Sample.size());
        EXPECT_EQ(port->Write("\x0C\r\n"), 3u);
    }  // closing the port ends the command's input and waits for it
    EXPECT_EQ(ReadFile(out), Sample + "\x0C\r\n");
    EXPECT_EQ(ReadFile(where), "/dev/null\n/dev/null\n");
}

TEST_F(PrinterPortTest, CommandThatExitsAtOnceRefusesWithoutEndingTheProgram) {
    auto port = OpenPrinterPort("|exit 0", milliseconds{2000});
    ::testing::internal::CaptureStderr();
    const std::string big(4 << 20, 'x');
    // The command may still be alive when this write begins, so the pipe can take a part of it and
    // only "less than all" is certain. By the second write the end is known and nothing is taken.
    EXPECT_LT(port->Write(big), big.size());
    EXPECT_EQ(port->Write(big), 0u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Write may succeed or fail depending on how soon the command ends, "false" above all, so each
// case runs ten times and must give the same answer from Close. `exit 3` reads everything and
// still fails, and death by a signal counts as failure too.
TEST_F(PrinterPortTest, CommandFailsByItsExitStatusWhateverItsWritesDid) {
    struct Case {
        std::string command;
        bool succeeds;
    };
    const Case cases[] = {
        {"cat >/dev/null", true},
        {"cat >/dev/null; exit 3", false},
        {"false", false},
        {"cat >/dev/null; kill -TERM $$", false},
    };
    for (const Case& c : cases) {
        for (int run = 0; run < 10; ++run) {
            SCOPED_TRACE(c.command + " run " + std::to_string(run));
            auto port = OpenPrinterPort("|" + c.command, milliseconds{5000});
            (void)port->Write(Sample);
            EXPECT_EQ(port->Close(), c.succeeds);
            EXPECT_EQ(port->Write(Sample), 0u) << "nothing goes out after the end";
        }
    }
}

TEST_F(PrinterPortTest, FailureIsKnownWhenTheCommandHasEndedWithoutClosing) {
    const std::string mark = Path("ended");
    // The mark is made before the shell exits, so its presence does not yet prove that the command
    // has ended. That is why HasFailed is polled afterwards, for at least 5 seconds in 1 ms steps
    // before giving up.
    auto port = OpenPrinterPort("|touch '" + mark + "'; exit 4", milliseconds{5000});
    while (::access(mark.c_str(), F_OK) != 0) ::usleep(1000);
    bool failed = false;
    for (int polls = 0; polls < 5000 && !failed; ++polls) {
        failed = port->HasFailed();
        if (!failed) ::usleep(1000);
    }
    EXPECT_TRUE(failed);
    // Close must still report the failure after HasFailed has already learnt of it.
    EXPECT_FALSE(port->Close());
}

// A command that ends before it has read everything: what it left in the pipe is lost, and
// closing tells of it.
TEST_F(PrinterPortTest, BytesLeftUnreadByACommandThatEndedAreLost) {
    // dd reads three single bytes and exits with status 0.
    auto port = OpenPrinterPort("|dd bs=1 count=3 of=/dev/null 2>/dev/null", milliseconds{5000});
    // All 12 bytes count as written because the pipe took them; how many were never read shows
    // only once dd has ended, hence the polling.
    EXPECT_EQ(port->Write(Sample), Sample.size());
    std::size_t lost = 0;
    for (int polls = 0; polls < 5000 && lost == 0; ++polls) {
        lost = port->BytesLost();
        if (lost == 0) ::usleep(1000);
    }
    // 12 bytes sent less the 3 that dd read leaves 9.
    EXPECT_EQ(lost, Sample.size() - 3);
    EXPECT_FALSE(port->HasFailed()) << "its status was 0";
    // Lost bytes alone make Close fail, even with an exit status of 0.
    EXPECT_FALSE(port->Close());
}

// A command that never reads and never ends: closing waits the time-out for it, then ends it,
// however it treats SIGTERM, and it has failed; nothing of it outlives the port.
TEST_F(PrinterPortTest, CommandStillRunningAtTheEndIsEndedAndHasFailed) {
    const std::string pids = Path("pids");
    // In the first command `exec` lets sleep keep the shell's process id, so the noted id is the
    // command itself. In the second the shell ignores SIGTERM and its child inherits that, so
    // SIGTERM ends neither. `$!` is the id of the child, which shows that descendants are ended
    // too and not just the shell.
    for (const std::string& command :
         {"echo $$ > '" + pids + "'; exec sleep 1000",
          "trap '' TERM; sleep 1000 & echo $! > '" + pids + "'; wait"}) {
        SCOPED_TRACE(command);
        // The id left by the first command would otherwise be taken for that of the second.
        std::filesystem::remove(pids);
        auto port = OpenPrinterPort("|" + command, ShortTimeout);
        EXPECT_EQ(port->Write(Sample), Sample.size()) << "the pipe holds it";
        while (test::PidInFile(pids) == 0) ::usleep(1000);
        const pid_t pid = test::PidInFile(pids);
        EXPECT_FALSE(port->Close());
        // A killed process can remain in the process table for a moment, so it gets some 2 seconds
        // to vanish.
        for (int polls = 0; polls < 2000 && test::ProcessRuns(pid); ++polls) ::usleep(1000);
        EXPECT_FALSE(test::ProcessRuns(pid));
    }
}

// The waiting hook runs while a write or the end waits: throwing abandons the wait, false ends
// it. The time-out is far longer than any test: only the hook can end these waits.
TEST_F(PrinterPortTest, WaitsForACommandServeTheHookWhichCanEndThem) {
    // Ten minutes, in milliseconds.
    const milliseconds forever{600'000};
    const std::string big(4 << 20, 'x');
    struct Stop {};
    {
        auto port = OpenPrinterPort("|sleep 1000", forever);
        int calls = 0;
        // The command never reads, so the full pipe makes Write wait and call the hook; the third
        // call throws out of Write. The hook would return true from then on, so a Close that
        // waited would take the full ten minutes.
        port->SetWaitingHook([&] {
            if (++calls == 3) throw Stop{};
            return true;
        });
        EXPECT_THROW((void)port->Write(big), Stop);
        EXPECT_FALSE(port->Close()) << "a command given up on is not waited for";
    }
    {
        auto port = OpenPrinterPort("|sleep 1000", forever);
        // The first call already ends the wait, and Write returns what the pipe had taken by then.
        port->SetWaitingHook([] { return false; });
        const std::size_t sent = port->Write(big);
        EXPECT_LT(sent, big.size());
        EXPECT_FALSE(port->Close());
    }
    {
        auto port = OpenPrinterPort("|sleep 1000", forever);
        int calls = 0;
        // The sample fits in the pipe, so Write has nothing to wait for and all the calls come
        // from Close. The first two give true and the third, 3 < 3, gives false and ends the wait,
        // so the count is exactly 3.
        port->SetWaitingHook([&] { return ++calls < 3; });
        EXPECT_EQ(port->Write(Sample), Sample.size());
        EXPECT_FALSE(port->Close());
        EXPECT_EQ(calls, 3);
    }
}

TEST_F(PrinterPortTest, CommandErrorsGoToStandardErrorOnlyWhenAsked) {
    for (const CommandErrors errors : {CommandErrors::Discarded, CommandErrors::Passed}) {
        ::testing::internal::CaptureStderr();
        {
            auto port =
                OpenPrinterPort("|echo 'no such queue' >&2; exit 1", milliseconds{5000}, errors);
            // Close waits for the command to end, so its message has been written before the
            // capture is read.
            EXPECT_FALSE(port->Close());
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  errors == CommandErrors::Passed ? "no such queue\n" : "");
    }
}

}  // namespace
}  // namespace tabry
