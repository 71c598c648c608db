// The printer never writes into a disk the program reads: the full-screen program refuses to
// start and the batch to run when the printer is, or lies in, a drive or a source (files,
// folders, links and block devices); a printer file keeps what it held and the program says
// where its output went.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/batch_run.h"
#include "e2e/run_command.h"
#include "e2e/tabry_session.h"
#include "e2e/terminal_expectations.h"
#include "support/fat_fixture.h"

namespace tabry::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* DiskBytes = "the bytes of a disk image";
constexpr const char* NothingPrinted = "; nothing was printed";

// A loop device over a scratch image, detached at the end; only where losetup may attach one.
class LoopDevice {
  public:
    explicit LoopDevice(const std::string& image) {
        const CommandResult attached = RunCommand({"losetup", "-f", "--show", image});
        if (attached.status == 0) path_ = attached.output.substr(0, attached.output.find('\n'));
    }
    ~LoopDevice() {
        if (!path_.empty()) RunCommand({"losetup", "-d", path_});
    }
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Text without its line breaks and spaces: the pane breaks long lines at its width, and the
// space at a break is lost.
std::string Joined(std::string text) {
    std::erase_if(text, [](char c) { return c == '\n' || c == ' '; });
    return text;
}

bool PaneSays(const TabrySession& tabry, const std::string& line) {
    return Joined(tabry.History()).find(Joined(line)) != std::string::npos;
}

std::string Refusal(const std::string& kind, const std::string& printer, char letter,
                    const std::string& drive) {
    return "tabry: the printer " + kind + " " + printer +
           " (TABRY_LPT1) would be written into drive " + letter + " (" + drive + ")" +
           NothingPrinted;
}

struct RefusedStart {
    std::string printer;
    std::string driveA, driveB;
    std::string message;
};

// Starts the program on a terminal; it must end at once with status 2 and the message.
void ExpectRefused(const RefusedStart& c) {
    SCOPED_TRACE(c.printer);
    SessionOptions options;
    options.printer = c.printer;
    options.environment = {"TABRY_DRIVE_A=" + c.driveA, "TABRY_DRIVE_B=" + c.driveB};
    const TabrySession tabry(options);
    EXPECT_EQ(tabry.WaitForExit(), 2);
    EXPECT_TRUE(PaneSays(tabry, c.message)) << tabry.History();
}

using PrinterPlaceTest = TerminalTest;

TEST_F(PrinterPlaceTest, TheFullScreenProgramWillNotStartWithThePrinterInADrive) {
    test::ScratchDir dir;
    const std::string p = dir.Path() + "/";
    const std::string image = dir.Write("disk.img", DiskBytes);
    const std::string other = dir.Write("other.img", DiskBytes);
    const std::string folder = p + "folder";
    fs::create_directories(folder);
    ASSERT_EQ(::link(other.c_str(), (p + "hard.prn").c_str()), 0);
    ASSERT_EQ(::symlink(image.c_str(), (p + "link.prn").c_str()), 0);
    const std::string dotted = p + "elsewhere/../folder/new.prn";
    const RefusedStart cases[] = {
        {image, image, other, Refusal("file", image, 'A', image)},
        {p + "hard.prn", image, other, Refusal("file", p + "hard.prn", 'B', other)},
        {p + "link.prn", image, other, Refusal("file", p + "link.prn", 'A', image)},
        {dotted, other, folder, Refusal("file", dotted, 'B', folder)},
    };
    for (const RefusedStart& c : cases) ExpectRefused(c);
    EXPECT_EQ(test::ReadWholeFile(image), DiskBytes);
    EXPECT_EQ(test::ReadWholeFile(other), DiskBytes);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(PrinterPlaceTest, TheDefaultPrinterFileIsNotMadeInAFolderDrive) {
    for (const char* device : {"/dev/lp0", "/dev/usb/lp0"})
        if (fs::exists(device)) GTEST_SKIP() << device << " is the default printer here";
    SessionOptions options;
    options.printer = "";  // unset: the default
    options.environment = {"TABRY_DRIVE_A=.", "TABRY_DRIVE_B=/nonexistent"};
    const TabrySession tabry(options);
    EXPECT_EQ(tabry.WaitForExit(), 2);
    EXPECT_TRUE(PaneSays(tabry, Refusal("file", "tabry-lpt1.prn", 'A', "."))) << tabry.History();
    EXPECT_FALSE(fs::exists(tabry.Directory() / "tabry-lpt1.prn"));
}

// A block device is the drive by its device number, whichever node names it.
TEST_F(PrinterPlaceTest, ABlockDeviceThatIsADriveOrASourceIsNeverThePrinter) {
    test::ScratchDir dir;
    const std::string image = dir.Write("disk.img", std::string(368640, '\xf6'));
    const LoopDevice loop(image);
    if (loop.Path().empty()) GTEST_SKIP() << "no loop device can be attached here";
    struct stat device {};
    ASSERT_EQ(::stat(loop.Path().c_str(), &device), 0);
    const std::string alias = dir.Path() + "/alias";
    ASSERT_EQ(::mknod(alias.c_str(), S_IFBLK | 0600, device.st_rdev), 0);

    ExpectRefused({alias, loop.Path(), "/nonexistent", Refusal("device", alias, 'A', loop.Path())});
    const TabryCommand batch(StandardLogo());
    for (const std::string& printer : {loop.Path(), alias}) {
        const CommandRun run = batch.Run({"--batch", loop.Path()}, {"TABRY_LPT1=" + printer});
        EXPECT_EQ(run.status, 2) << printer;
        EXPECT_EQ(run.err, "tabry: the printer device " + printer +
                               " (TABRY_LPT1) would be written into the source " + loop.Path() +
                               NothingPrinted + "\n");
    }
    EXPECT_EQ(test::ReadWholeFile(image), std::string(368640, '\xf6'));
}

// The printer file keeps what it held; each session's bytes follow, and the program says where
// they went once the terminal is given back.
TEST_F(PrinterPlaceTest, APrinterFileIsAppendedToAndTheProgramSaysWhere) {
    test::ScratchDir dir;
    const std::string printer = dir.Write("labels.prn", "earlier labels");
    SessionOptions options;
    options.printer = printer;
    options.environment = {"TABRY_DRIVE_A=/nonexistent", "TABRY_DRIVE_B=/nonexistent"};
    for (int session = 1; session <= 2; ++session) {
        const TabrySession tabry(options);
        ASSERT_TRUE(ShowsTexts(tabry, MainWindowTexts));
        ASSERT_EQ(tabry.QuitWithF10(), 0);
        EXPECT_TRUE(PaneSays(tabry, "tabry: the printer output was appended to " + printer))
            << tabry.History();
    }
    const std::string bytes = test::ReadWholeFile(printer);
    ASSERT_TRUE(bytes.starts_with("earlier labels\x1bO")) << bytes;
    const std::string session = bytes.substr(std::string("earlier labels").size());
    EXPECT_EQ(session.substr(0, session.size() / 2), session.substr(session.size() / 2));
}

}  // namespace
}  // namespace tabry::e2e
