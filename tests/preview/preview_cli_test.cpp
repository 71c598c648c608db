// tabry-preview end to end: files in, pictures out, messages and exit statuses.

#include <gtest/gtest.h>

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "preview/label_stream.h"
#include "preview/png_reader.h"
#include "preview/preview_run.h"

namespace tabry::preview {
namespace {

namespace fs = std::filesystem;

// Checks tabry-preview by what a user sees of it: the files it leaves, its messages and its exit
// status. Most tests call RunPreview inside the test process, with string streams in place of the
// standard ones, and get the result back as an Outcome. Others start the built program, where a
// file size limit, the shell's redirection or peak memory matters. The fixture gives each test a
// directory of its own, and all inputs and outputs lie below it. Input streams come from the
// label_stream helpers or are written out code by code, and pictures are read back with
// ReadPngFile.
struct Outcome {
    int status;
    std::string out, err;
};

class PreviewCli : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests apart that run at the same time in several
        // processes. Removing the directory first clears what an interrupted run with the same id
        // may have left, since many tests check that a file does not exist.
        dir_ = fs::temp_directory_path() /
               ("tabry-preview-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Outcome Run(std::vector<std::string> args, const std::string& input = "") {
        std::istringstream in(input);
        std::ostringstream out, err;
        // The views point into the strings of args, which is taken by value and so outlives the
        // call to RunPreview.
        const std::vector<std::string_view> views(args.begin(), args.end());
        const int status = RunPreview(views, {in, out, err});
        return {status, out.str(), err.str()};
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read by the next step.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    std::optional<Raster> ReadPicture(const std::string& name) const {
        return test::ReadPngFile(Path(name));
    }

    fs::path dir_;
};

TEST_F(PreviewCli, WritesOnePictureALabelFromAFileOrStandardInput) {
    const std::string run = test::LabelRun(test::LabelStock::Inch15, 2);
    Write("run.prn", run);
    // The built-in font is named so that the pictures do not depend on the fonts of the machine.
    Outcome o = Run({Path("run.prn"), "-o", Path("out"), "--font=builtin"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    for (const std::string name : {"out/label-001.png", "out/label-002.png"}) {
        const auto picture = ReadPicture(name);
        ASSERT_TRUE(picture.has_value()) << name;
        // With no --dpi the pictures come at 144 dots per inch: 3.5 x 144 = 504 wide and 1.5 x 144
        // = 216 high.
        EXPECT_EQ(picture->Width(), 504);
        EXPECT_EQ(picture->Height(), 216);
    }
    EXPECT_FALSE(fs::exists(Path("out/label-003.png")));

    // A pattern puts the plain number in the name, in-2.png, where a directory gets label-001.png
    // and so on. At 288 dpi the height is 1.5 x 288 = 432.
    o = Run({"-o", Path("in-%d.png"), "--dpi=288", "--font=builtin", "-"}, run);
    EXPECT_EQ(o.status, 0) << o.err;
    const auto picture = ReadPicture("in-2.png");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Height(), 432);
}

// An output named NAME.png is that file for one label, numbered files beside it for more; never a
// directory of that name.
TEST_F(PreviewCli, AFileNamedForTheOutputHoldsASingleLabel) {
    Outcome o =
        Run({"-o", Path("one.png"), "--font=builtin"}, test::LabelRun(test::LabelStock::Inch15, 1));
    EXPECT_EQ(o.status, 0) << o.err;
    ASSERT_TRUE(ReadPicture("one.png").has_value());
    EXPECT_FALSE(fs::exists(Path("one-001.png")));

    // The ending counts in capitals too, and the numbered files get it in small letters.
    o = Run({"-o", Path("two.PNG"), "--font=builtin"}, test::LabelRun(test::LabelStock::Inch15, 2));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(ReadPicture("two-001.png").has_value());
    EXPECT_TRUE(ReadPicture("two-002.png").has_value());
    EXPECT_FALSE(fs::exists(Path("two.PNG")));
}

// A stream that selects colours is an LQ one: drawn as --lq draws it, unless --fx says otherwise.
TEST_F(PreviewCli, AnLqStreamIsToldByItsCodes) {
    // The literal is broken before "Blue" because B is a hexadecimal digit: joined up, the
    // compiler would read \x01B as one escape. The same reason splits the other streams here that
    // have a digit or a letter from A to F after an escape.
    const std::string lq = test::ResetFor(test::LabelStock::Inch15) +
                           "\x1br\x01"
                           "Blue\r\n\x0c";
    const struct {
        const char* name;
        std::vector<std::string> model;
    } runs[] = {{"told.png", {}}, {"lq.png", {"--lq"}}, {"fx.png", {"--fx"}}};
    for (const auto& run : runs) {
        std::vector<std::string> args = {"-o", Path(run.name), "--font=builtin"};
        args.insert(args.end(), run.model.begin(), run.model.end());
        const Outcome o = Run(args, lq);
        EXPECT_EQ(o.status, 0) << o.err;
    }
    // Whole files are compared, not only pixels. The last check gives the first its meaning: if
    // both models drew this stream alike, told.png would equal lq.png whichever model had been
    // chosen.
    const auto bytes = [this](const char* name) {
        std::ifstream file(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    ASSERT_TRUE(ReadPicture("told.png").has_value());
    EXPECT_EQ(bytes("told.png"), bytes("lq.png"));
    EXPECT_NE(bytes("told.png"), bytes("fx.png"));
}

TEST_F(PreviewCli, LongRunsReportProgressAndPrintOffTheLabelIsReported) {
    Outcome o =
        Run({"-o", Path("many"), "--font=builtin"}, test::LabelRun(test::LabelStock::Inch10, 20));
    EXPECT_EQ(o.status, 0);
    // Only two of the progress lines are looked for, an early one and the last, so the steps
    // between them are left open.
    EXPECT_NE(o.err.find("tabry-preview: 2 of 20 labels drawn\n"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("tabry-preview: 20 of 20 labels drawn\n"), std::string::npos) << o.err;
    EXPECT_TRUE(fs::exists(Path("many/label-020.png")));

    // The label's print needs more than 3 inches. That is a warning and not a failure, so the
    // status stays 0, and a run of one label adds no progress line to the message.
    o = Run({"-o", Path("narrow"), "--width-in=3", "--font=builtin"},
            test::LabelRun(test::LabelStock::Inch15, 1));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "tabry-preview: label 1: the print runs off the label\n");
}

TEST_F(PreviewCli, FailuresSayWhatAndExitNonZero) {
    Write("run.prn", test::LabelRun(test::LabelStock::Inch15, 1));
    Write("plain-file", "x");
    fs::create_directories(Path("taken/label-001.png"));  // a directory where a picture must go
    // Status 1 stands for a file, directory or font that could not be used, status 2 for a wrong
    // command line, which also gets the hint to try --help. Messages are compared whole, so a
    // change of wording in the program has to be made here as well.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{Path("missing.prn")},
         1,
         "tabry-preview: cannot read '" + Path("missing.prn") + "': No such file or directory\n"},
        {{dir_.string()},
         1,
         "tabry-preview: cannot read '" + dir_.string() + "': Is a directory\n"},
        {{Path("run.prn"), "-o", Path("taken")},
         1,
         "tabry-preview: cannot write '" + Path("taken/label-001.png") + "': Is a directory\n"},
        {{Path("run.prn"), "-o", Path("plain-file/sub")},
         1,
         "tabry-preview: cannot make the directory '" + Path("plain-file/sub") +
             "': Not a directory\n"},
        {{Path("run.prn"), "--font", Path("run.prn")},
         1,
         "tabry-preview: cannot use the font '" + Path("run.prn") + "': not a PSF console font\n"},
        {{"--dpi", "72"},
         2,
         "tabry-preview: --dpi takes a whole number from 144 to 600, not '72'\n"
         "Try 'tabry-preview --help' for more information.\n"},
        {{Path("run.prn"), "-o", "%s"},
         2,
         "tabry-preview: the output pattern '%s' must hold one %d, %3d or %03d and no other % than "
         "%%\n"
         "Try 'tabry-preview --help' for more information.\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, c.status) << c.err;
        EXPECT_EQ(o.err, c.err);
    }
}

TEST_F(PreviewCli, InputWithoutLabelsOrThatIsNoPrinterStreamIsRefused) {
    std::string random(100000, '\0');
    // A fixed seed gives the same bytes in every run, so a failure can be repeated. The top byte
    // of the state is taken because the low bits of such a generator, which wraps at 2^32, repeat
    // after short periods.
    std::uint32_t state = 12345;
    for (char& c : random) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    // In the second input the byte 0C belongs to ESC C, as a page length of 12 lines, and is no
    // form feed. Nothing is printed and no page is ended, so there is no label. The last input is
    // a good stream of 4 labels against the limit of 3 set below.
    struct Case {
        std::string input;
        std::string err;
    } cases[] = {
        {"", "tabry-preview: standard input is empty: nothing drawn\n"},
        {"\x1B@\x1B"
         "0\x1B"
         "C\x0C\r\n\r\n",
         "tabry-preview: standard input holds no label: nothing drawn\n"},
        {std::string(70000, '\0'),
         "tabry-preview: standard input is not a printer stream (mostly codes no printer "
         "knows): nothing drawn\n"},
        {random,
         "tabry-preview: standard input is not a printer stream (mostly codes no printer "
         "knows): nothing drawn\n"},
        {test::LabelRun(test::LabelStock::Inch10, 4),
         "tabry-preview: standard input holds more than 3 labels: nothing drawn (--max-labels "
         "sets the limit)\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = Run({"-o", Path("none"), "--max-labels=3"}, c.input);
        EXPECT_EQ(o.status, 1) << c.err;
        EXPECT_EQ(o.err, c.err);
        // A refusal must come before any output: not even the directory may be there, also when
        // the first 3 labels were within the limit.
        EXPECT_FALSE(fs::exists(Path("none")));
    }
}

TEST_F(PreviewCli, SkippedCodesAreCountedAndABlankLabelIsALabel) {
    // A label, an unknown code, a blank label, and a sequence that the end cuts off.
    const Outcome o = Run({"-o", Path("codes"), "--font=builtin"},
                          "\x1B@\x1B"
                          "0\x1B"
                          "C\x0C"
                          "A\x1B~\x0C\x0C\x1BK\x05\x00"
                          "ab");
    // The two codes are ESC ~, which is unknown, and the ESC K at the end. Skipping them is
    // reported but leaves the status at 0. The first form feed ends the label with the A, and the
    // second, right behind it, makes the blank one.
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "tabry-preview: 2 unknown or cut-off codes skipped\n");
    EXPECT_TRUE(fs::exists(Path("codes/label-002.png")));
    EXPECT_FALSE(fs::exists(Path("codes/label-003.png")));
}

TEST_F(PreviewCli, OutputThatCannotBeMadeIsAFailureNotACrash) {
    Write("run.prn", test::LabelRun(test::LabelStock::Inch10, 1));
    const std::string longName(300, 'n');  // longer than a file name may be
    fs::create_directories(Path("links"));
    Write("outside.png", "keep");
    // The picture's name is already taken by a link to a file outside the output directory.
    // Writing through it would overwrite that file, so the last check of this test reads it back.
    fs::create_symlink(Path("outside.png"), Path("links/label-001.png"));
    // The slash at the end of the first output asks for a directory, and the message names it
    // without the slash. In the second the directory that fails comes from the pattern's own path.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{Path("run.prn"), "-o", Path(longName + "/")},
         "tabry-preview: cannot make the directory '" + Path(longName) + "': File name too long\n"},
        {{Path("run.prn"), "-o", Path("deep/" + longName + "/%d.png")},
         "tabry-preview: cannot make the directory '" + Path("deep/" + longName) +
             "': File name too long\n"},
        {{Path("run.prn"), "--pdf", "-o", Path(longName + ".pdf")},
         "tabry-preview: cannot write '" + Path(longName + ".pdf") + "': File name too long\n"},
        {{Path("run.prn"), "-o", Path("links")},
         "tabry-preview: cannot write '" + Path("links/label-001.png") +
             "': it is a symbolic link\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, 1) << c.err;
        EXPECT_EQ(o.err, c.err);
    }
    std::ifstream outside(Path("outside.png"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "keep");
}

TEST_F(PreviewCli, AnOutputThatIsTheInputIsRefusedAndTheInputKept) {
    const std::string run = test::LabelRun(test::LabelStock::Inch10, 1);
    for (const std::string name : {"run.prn", "docs/labels.pdf", "out/label-001.png"}) {
        fs::create_directories(fs::path(Path(name)).parent_path());
        Write(name, run);
    }
    // A hard link is the same file under another name, so comparing paths would not be enough to
    // find that output and input are one.
    ASSERT_EQ(::link(Path("run.prn").c_str(), Path("hard.prn").c_str()), 0);
    // The output field is the file the message must name. For the last two cases it is not the
    // argument of -o but the file made from it: labels.pdf in a directory for --pdf, label-001.png
    // for pictures.
    struct Case {
        std::vector<std::string> args;
        std::string input, output;
    } cases[] = {
        {{"--pdf", "-o", Path("run.prn"), Path("run.prn")}, "run.prn", "run.prn"},
        {{"--pdf", "-o", Path("hard.prn"), Path("run.prn")}, "run.prn", "hard.prn"},
        {{"--pdf", "-o", Path("docs"), Path("docs/labels.pdf")},
         "docs/labels.pdf",
         "docs/labels.pdf"},
        {{"-o", Path("out"), Path("out/label-001.png")}, "out/label-001.png", "out/label-001.png"},
    };
    for (const auto& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, 1) << c.output;
        EXPECT_EQ(o.err, "tabry-preview: cannot write '" + Path(c.output) + "': it is the input\n");
        // The input must still hold the whole run, which shows that the refusal came before the
        // file was opened for writing and emptied.
        std::ifstream input(Path(c.input), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(input), {}), run) << c.input;
    }
}

// A write that fails (here past a file size limit, or on a full device) removes the document
// only when this run made it: a file that was there, or a device, stays.
TEST_F(PreviewCli, AFailedWriteRemovesOnlyAFileThisRunMade) {
    Write("run.prn", test::LabelRun(test::LabelStock::Inch10, 1));
    Write("old.pdf", "kept");
    // The limit is set in a child shell because it could not be raised again in the test's own
    // process; exec then hands it on to the program. Writing past it raises SIGXFSZ, which by
    // default kills the process, so a status of 1 shows that the program outlived the signal and
    // reported the failure itself.
    const auto limited = [&](const std::string& output) {
        const std::string command = "ulimit -f 1; exec " + std::string(TABRY_PREVIEW_BINARY) +
                                    " --pdf -o '" + Path(output) + "' '" + Path("run.prn") +
                                    "' 2>/dev/null";
        const int status = std::system(("sh -c \"" + command + "\"").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(limited("new.pdf"), 1);
    EXPECT_FALSE(fs::exists(Path("new.pdf")));
    EXPECT_EQ(limited("old.pdf"), 1);
    EXPECT_TRUE(fs::is_regular_file(Path("old.pdf")));

    // A node of /dev/full (major 1, minor 7) of this test's own, where nodes can be made.
    if (::mknod(Path("full").c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "device nodes cannot be made here";
    // Each write to this device fails for want of space. As the node lies in the test's directory,
    // a program that wrongly removed its output would delete this one and not the system's
    // /dev/full.
    const Outcome o = Run({"--pdf", "-o", Path("full"), Path("run.prn")});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err,
              "tabry-preview: cannot write '" + Path("full") + "': No space left on device\n");
    EXPECT_TRUE(fs::is_character_file(Path("full")));
}

TEST_F(PreviewCli, HelpAndVersionGoToStandardOutput) {
    Outcome o = Run({"--help"});
    EXPECT_EQ(o.status, 0);
    // Only the first line and one option are checked, so the rest of the help text can change
    // freely.
    EXPECT_TRUE(o.out.starts_with("Usage: tabry-preview [OPTION]... [INPUT]\n"));
    EXPECT_NE(o.out.find("--width-in"), std::string::npos);
    o = Run({"--version"});
    EXPECT_EQ(o.out, std::string("tabry-preview ") + TABRY_VERSION + "\n");
}

TEST_F(PreviewCli, TheInstalledProgramReadsStandardInput) {
    Write("run.prn", test::LabelRun(test::LabelStock::Inch10, 1));
    // No font is named here, so the program makes its own choice. The check keeps to the height,
    // 1.0 inch x 144 dpi = 144, which does not depend on it.
    const std::string command = std::string(TABRY_PREVIEW_BINARY) + " -o '" + Path("bin") +
                                "' < '" + Path("run.prn") + "' 2> '" + Path("err.txt") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const auto picture = ReadPicture("bin/label-001.png");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Height(), 144);
}

// Runs the installed program with `args`, writing `pieces` copies of `piece` to its standard
// input after `head`; returns its exit status and peak memory in kB.
std::pair<int, long> RunFed(const std::vector<std::string>& args, const std::string& head,
                            const std::string& piece, int pieces) {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, 0};
    const pid_t pid = ::fork();
    // The child closes both pipe ends once standard input is a copy of the read end. If it kept
    // the write end open, it would never see the end of its input. Should the exec fail, _exit
    // leaves with 127 and runs none of the exit handlers inherited from the test process.
    if (pid == 0) {
        ::dup2(fds[0], STDIN_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        // execv takes pointers to non-const characters but does not change them, hence the casts.
        // The strings stay alive in args, and the list must end with a null pointer.
        std::vector<char*> argv = {const_cast<char*>(TABRY_PREVIEW_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[0]);
    // The write blocks until the child has read enough to make room, so the stream is fed at the
    // child's pace. A short count or an error counts as failure and stops the feeding.
    const auto send = [&](const std::string& bytes) {
        return ::write(fds[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    };
    bool sent = send(head);
    for (int i = 0; i < pieces && sent; ++i) sent = send(piece);
    ::close(fds[1]);
    // The write end has to be closed before this wait: the child reads until the end of its input,
    // and otherwise each process would wait for the other.
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    // Linux gives ru_maxrss in kB. A child ended by a signal has no exit status and is returned as
    // -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

TEST_F(PreviewCli, MemoryStaysBoundedWhateverTheStreamsSize) {
#ifdef RUNNING_ON_VALGRIND
    // A child's peak memory counts what it held before its exec, valgrind and all.
    if (RUNNING_ON_VALGRIND) GTEST_SKIP() << "a child's peak memory under valgrind is valgrind's";
#endif
    // One label, then 128 MB of 8-dot graphics, which the preview passes over: a stream read
    // whole would take that much memory.
    constexpr int Columns = 65535;
    // ESC K takes its number of columns low byte first: 255 + 255 x 256 = 65535, the most that two
    // bytes can hold and exactly the data that follows.
    const std::string graphics = "\x1BK\xFF\xFF" + std::string(Columns, '\x55');
    // Each copy is 4 bytes of code and 65535 of data, so 2048 copies come to 134,223,872 bytes,
    // about twice the memory allowed below.
    constexpr int Copies = 2048;
    constexpr long MostKilobytes = 64 * 1024;
    const auto [status, kilobytes] =
        RunFed({"-o", Path("big"), "--font=builtin"}, test::LabelRun(test::LabelStock::Inch15, 1),
               graphics, Copies);
    EXPECT_EQ(status, 0);
    EXPECT_LT(kilobytes, MostKilobytes);
    EXPECT_TRUE(fs::exists(Path("big/label-001.png")));
    // The graphics come after the form feed of the only label and must not count as a second one.
    EXPECT_FALSE(fs::exists(Path("big/label-002.png")));
}

}  // namespace
}  // namespace tabry::preview
