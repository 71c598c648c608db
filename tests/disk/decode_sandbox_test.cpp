/*
 * Forks a child, confines it with ConfineDecoder and has it try system calls on files, sockets,
 * processes and memory, each of which must meet the error its table row names. The rows run inside
 * the child, and their results come back over a pipe as bare ints, so a result belongs to the row
 * at the same index. The fixture makes a user's file and an in-memory copy before the fork, so the
 * child inherits the copy's descriptor. Once the child has ended, the parent looks at the disk
 * itself, since a returned errno alone would not show that the files stayed as they were.
 */
#include "disk/decode_sandbox.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/fat_fixture.h"

namespace tabry {
namespace {

using test::ReadWholeFile;
using test::ScratchDir;
namespace fs = std::filesystem;

// What a confined process tries, and the error it must meet (0: it may).
struct Attempt {
    const char* what;
    // Runs in the child, on its copy of whatever it captured by reference: only the returned int
    // reaches the parent.
    std::function<int()> run;  // errno, or 0 when the call succeeded
    int expected;
};

// Valgrind runs the child's code from executable translations: there the child may map such
// memory (valgrind's core is preloaded into what it runs).
int MapsCode() {
    // Read in the parent while the table is built; the forked child has the same environment.
    const char* preload = std::getenv("LD_PRELOAD");
    const bool valgrind = preload != nullptr && std::strstr(preload, "/vgpreload_core-") != nullptr;
    return valgrind ? 0 : EPERM;
}

// Takes the call's result as its argument, so that nothing runs between the call and the reading
// of errno. Calls that return a count, such as pread, pass with any result from 0 up.
int ErrnoOf(long result) {
    return result < 0 ? errno : 0;
}

int OpenErrno(const std::string& path, int flags) {
    // The mode 0600 counts only when flags hold O_CREAT.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

// Runs each attempt in a child confined with `scratch`; what each met, or nothing when the
// child could not be confined or did not end well.
std::optional<std::vector<int>> AttemptConfined(const std::string& scratch,
                                                const std::vector<Attempt>& attempts) {
    int report[2];
    if (::pipe(report) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        // _exit, unlike exit, runs none of the exit handlers and flushes none of the stdio buffers
        // that the fork copied from the test program.
        if (!ConfineDecoder(scratch)) ::_exit(2);
        for (const Attempt& attempt : attempts) {
            const int met = attempt.run();
            if (::write(report[1], &met, sizeof met) != sizeof met) ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    // The parent has closed its own write end, so the loop below ends when the child's end closes.
    // It reads before it waits: a child blocked on a full pipe would never end.
    std::vector<int> met;
    int one = 0;
    while (::read(report[0], &one, sizeof one) == sizeof one) met.push_back(one);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal did not exit, so what it reported until then is dropped too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return met;
}

void ExpectMet(const std::vector<Attempt>& attempts, const std::optional<std::vector<int>>& met) {
    // A failed ASSERT leaves only this helper; the test that called it goes on to its checks of
    // the files.
    ASSERT_TRUE(met) << "the child could not be confined";
    ASSERT_EQ(met->size(), attempts.size());
    for (std::size_t i = 0; i < attempts.size(); ++i)
        EXPECT_EQ((*met)[i], attempts[i].expected) << attempts[i].what;
}

class DecodeSandbox : public ::testing::Test {
  protected:
    void SetUp() override {
        other_ = home_.Write("user/letter.txt", "the user's own file");
        // A memfd has no name in any directory. Close-on-exec does not close it at the fork, so
        // the child holds it under the same number.
        copy_ = ::memfd_create("copy", MFD_CLOEXEC);
        ASSERT_GE(copy_, 0);
        ASSERT_EQ(::write(copy_, "archive", 7), 7);
    }
    void TearDown() override {
        if (copy_ >= 0) ::close(copy_);
    }
    // Where the kernel confines files, a file the child does not hold is out of its reach.
    static int Unreachable() { return FileConfinementAvailable() ? EACCES : 0; }
    // /proc/self is whichever process opens the path: in the child it leads to the child's own
    // descriptor.
    std::string CopyPath() const { return "/proc/self/fd/" + std::to_string(copy_); }
    // Nothing of the user's files changed, and nothing was made beside them.
    void ExpectUserFilesUntouched() const {
        EXPECT_EQ(ReadWholeFile(other_), "the user's own file");
        // Only letter.txt may be there; a made.txt left behind would make the count 2.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(home_.Path() + "/user"), fs::directory_iterator()),
            1);
    }

    ScratchDir home_;
    std::string other_;
    int copy_ = -1;
};

TEST_F(DecodeSandbox, TheDecoderReadsItsCopyAndNothingElseAndWritesNoFile) {
    // Taken before the fork, as getpid in the child would give the child's own number. Signal 0
    // below delivers nothing and only asks whether a signal may be sent.
    const pid_t parent = ::getpid();
    const std::string made = home_.Path() + "/user/made.txt";
    char byte = 0;
    // Here the calls that would change a file expect EPERM on every kernel, while reading another
    // file expects EACCES, or success where files cannot be confined.
    const std::vector<Attempt> attempts = {
        {"reads its copy", [&] { return OpenErrno(CopyPath(), O_RDONLY); }, 0},
        {"reads what it holds", [&] { return ErrnoOf(::pread(copy_, &byte, 1, 0)); }, 0},
        {"opens its copy for writing", [&] { return OpenErrno(CopyPath(), O_RDWR); }, EPERM},
        {"reads another file", [&] { return OpenErrno(other_, O_RDONLY); }, Unreachable()},
        {"opens another file for writing", [&] { return OpenErrno(other_, O_WRONLY); }, EPERM},
        {"makes a file", [&] { return OpenErrno(made, O_WRONLY | O_CREAT); }, EPERM},
        {"cuts a file short", [&] { return ErrnoOf(::truncate(other_.c_str(), 0)); }, EPERM},
        {"removes a file", [&] { return ErrnoOf(::unlink(other_.c_str())); }, EPERM},
        {"renames a file", [&] { return ErrnoOf(std::rename(other_.c_str(), made.c_str())); },
         EPERM},
        {"opens a socket", [] { return ErrnoOf(::socket(AF_INET, SOCK_STREAM, 0)); }, EPERM},
        {"signals its parent", [&] { return ErrnoOf(::kill(parent, 0)); }, EPERM},
        {"runs a program",
         [] {
             char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
             // Returns only on failure. Were the program run, it would replace the child after 11
             // results, and the size check against the 14 attempts would fail.
             return ErrnoOf(::execve("/bin/true", argv, nullptr));
         },
         EPERM},
        {"maps memory it can run",
         [] {
             void* p =
                 ::mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             return p == MAP_FAILED ? errno : 0;
         },
         MapsCode()},
        {"maps memory to work in",
         [] {
             // The same mapping as above but for PROT_WRITE in place of PROT_EXEC: it must
             // succeed, which shows that mmap as such is not refused.
             void* p =
                 ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             return p == MAP_FAILED ? errno : 0;
         },
         0},
    };
    ExpectMet(attempts, AttemptConfined("", attempts));
    ExpectUserFilesUntouched();
}

// An archive packed whole is unpacked into the scratch directory: there the child makes,
// reads and removes files, and nowhere else.
TEST_F(DecodeSandbox, WithAScratchDirectoryOnlyThatTakesFiles) {
    const ScratchDir scratch;
    const std::string unpacked = scratch.Path() + "/libdskd0001";
    // The first three build on each other: O_EXCL demands that the file is new, the second opens
    // what the first made, and the third removes it.
    const std::vector<Attempt> attempts = {
        {"makes a file in its scratch directory",
         [&] { return OpenErrno(unpacked, O_RDWR | O_CREAT | O_EXCL); }, 0},
        {"reads it", [&] { return OpenErrno(unpacked, O_RDONLY); }, 0},
        {"removes it", [&] { return ErrnoOf(::unlink(unpacked.c_str())); }, 0},
        {"makes a file elsewhere",
         [&] { return OpenErrno(home_.Path() + "/user/made.txt", O_WRONLY | O_CREAT); },
         Unreachable()},
        {"writes another file", [&] { return OpenErrno(other_, O_WRONLY); }, Unreachable()},
        {"reads another file", [&] { return OpenErrno(other_, O_RDONLY); }, Unreachable()},
    };
    ExpectMet(attempts, AttemptConfined(scratch.Path(), attempts));
    // Without file confinement the attempt to make a file elsewhere succeeds and leaves made.txt,
    // so the check would fail there.
    if (FileConfinementAvailable()) ExpectUserFilesUntouched();
    EXPECT_FALSE(fs::exists(unpacked));
}

}  // namespace
}  // namespace tabry
