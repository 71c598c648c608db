/*
 * Exercises the printer port against real files, pipes, a device and shell commands. A setting is
 * first resolved to a port name, and the name then decides what is opened. Write reports how many
 * bytes were taken, and a short count is the only sign of failure: nothing may reach stderr, and
 * no signal may end the program. Tests that need paths get a scratch folder of their own.
 */
#include "platform/printer_port.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <set>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tabry {
namespace {

using std::chrono::milliseconds;

// Long enough for any machine to move bytes, short enough that a wait that runs out ends the
// test quickly. Nothing here asserts on elapsed time.
constexpr milliseconds ShortTimeout{200};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test its own folder, removed afterwards. Ports are locals of the test body, so they
// are closed before the folder goes.
class PrinterPortTest : public ::testing::Test {
  protected:
    PrinterPortTest() {
        std::string pattern = ::testing::TempDir() + "tabry-port-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern holds the real name only after the call.
        // An empty dir_ marks failure and keeps the destructor from running rm.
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
        const auto exists = [&](const std::string& path) { return c.existing.count(path) > 0; };
        EXPECT_EQ(ResolvePrinterSetting(c.setting, exists), c.port);
    }
}

TEST_F(PrinterPortTest, RegularFileKeepsWhatItHeldAndIsAppendedTo) {
    const std::string path = Path("labels.prn");
    WriteFile(path, "from an earlier run");
    auto port = OpenPrinterPort(path, ShortTimeout);
    // Opening alone must not truncate the file.
    EXPECT_EQ(ReadFile(path), "from an earlier run");
    // Sample is 12 bytes with a NUL as the eleventh, so a write that stopped at the NUL would come
    // up short here.
    EXPECT_EQ(port->Write(Sample), Sample.size());
    EXPECT_EQ(port->Write("\x0C\r\n"), 3u);
    port = OpenPrinterPort(path, ShortTimeout);  // the next session
    EXPECT_EQ(port->Write(Sample), Sample.size());
    EXPECT_EQ(ReadFile(path), "from an earlier run" + Sample + "\x0C\r\n" + Sample);
}

TEST_F(PrinterPortTest, FileThatDoesNotExistIsCreated) {
    const std::string path = Path("new.prn");
    auto port = OpenPrinterPort(path, ShortTimeout);
    struct stat st {};
    // Checked before any write: opening is what creates the file.
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    (void)port->Write("x");
    EXPECT_EQ(ReadFile(path), "x");
}

TEST_F(PrinterPortTest, PipeWithoutReaderFailsSilentlyAndIsTriedAgainAtTheNextWrite) {
    const std::string path = Path("lpt");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    auto port = OpenPrinterPort(path, ShortTimeout);
    ::testing::internal::CaptureStderr();
    // With no reader the pipe takes nothing, and the port must return instead of waiting for one.
    // The object stays usable, as the same port succeeds below.
    EXPECT_EQ(port->Write(Sample), 0u);

    // O_NONBLOCK lets the reading end open at once; without it open would wait for a writer and
    // the test would hang.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(port->Write(Sample), Sample.size());
    std::string got(64, '\0');
    // A failed read returns -1, which max turns into 0, so the comparison fails cleanly instead of
    // resizing to a huge length.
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
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto port = OpenPrinterPort(path, ShortTimeout);
    // Far more than the pipe holds; nobody reads.
    const std::string big(4 << 20, 'x');
    const std::size_t sent = port->Write(big);
    // What the pipe had room for counts as sent, so the result lies strictly between nothing and
    // the whole 4 MiB.
    EXPECT_GT(sent, 0u);
    EXPECT_LT(sent, big.size());
    ::close(reader);
}

TEST_F(PrinterPortTest, DeviceThatRefusesEveryByte) {
    // On Linux this device opens normally but fails each write as if the disk were full, so the
    // refusal comes from the write and not from the open.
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
        // The shell's $$ stays the main shell's process number inside $(...), so readlink reports
        // where the command's own output goes, not the substitution's pipe. The second half runs
        // once cat has seen the end of its input, which needs the port closed.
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
    // The pipe may take some bytes before the command is gone, so the first write is only known to
    // fall short. By the second the command has ended and nothing is taken.
    EXPECT_LT(port->Write(big), big.size());
    EXPECT_EQ(port->Write(big), 0u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace tabry
