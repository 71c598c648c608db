// The restore handlers, each in a child process: the "terminal" is a pipe whose other end the
// test reads, so what a handler sends can be seen.
#include "terminal/terminal_restore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

#include "devices/printer_port.h"
#include "support/fat_fixture.h"

namespace tabry {
namespace {

constexpr std::string_view Sequence = "\x1b[0m\x1b[?1049l";

struct ChildEnd {
    int status = 0;
    std::string sent;  // what reached the pipe
};

// Runs `body` in a child with the handlers armed over a pipe; the child exits 0 when the body
// returns.
ChildEnd RunArmed(const std::function<void()>& body) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ArmTerminalRestore(ends[1], termios{});
        SetTerminalRestoreSequence(Sequence);
        body();
        ::_exit(0);
    }
    ::close(ends[1]);
    ChildEnd end;
    char buffer[256];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) end.sent.append(buffer, n);
    ::close(ends[0]);
    ::waitpid(child, &end.status, 0);
    return end;
}

TEST(TerminalRestore, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
    for (const int signal :
         {SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,
          SIGSTKFLT, SIGXCPU, SIGSYS, SIGTRAP, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX}) {
#ifdef RUNNING_ON_VALGRIND
        // Valgrind keeps these two for itself: their default action ends nothing under it.
        if (RUNNING_ON_VALGRIND && (signal == SIGSTKFLT || signal == SIGRTMAX)) continue;
#endif
        const ChildEnd end = RunArmed([signal] { std::raise(signal); });
        ASSERT_TRUE(WIFSIGNALED(end.status)) << strsignal(signal);
        EXPECT_EQ(WTERMSIG(end.status), signal) << strsignal(signal);
        EXPECT_EQ(end.sent, Sequence) << strsignal(signal);
    }
}

// Ctrl-Z: the terminal is given back before the program stops, and taken again (the resume
// string, and word that the screen must be drawn anew) when it goes on. The child has a process
// group of its own, as a shell with job control gives it, so that the stop really stops it.
TEST(TerminalRestore, AStopGivesTheTerminalBackAndGoingOnTakesItAgain) {
#ifdef RUNNING_ON_VALGRIND
    if (RUNNING_ON_VALGRIND) GTEST_SKIP() << "under valgrind a stop signal stops nothing";
#endif
    constexpr std::string_view Resume = "\x1b[?1049h";
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        ::setpgid(0, 0);
        ArmTerminalRestore(ends[1], termios{});
        SetTerminalRestoreSequence(Sequence);
        SetTerminalResumeSequence(Resume, termios{});
        if (TakeTerminalResumed()) ::_exit(2);
        std::raise(SIGTSTP);  // stopped here until SIGCONT
        ::_exit(TakeTerminalResumed() && !TakeTerminalResumed() ? 0 : 1);
    }
    ::close(ends[1]);
    const auto readAll = [&ends] {
        std::string sent;
        char buffer[256];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
            sent.append(buffer, static_cast<std::size_t>(n));
            if (sent.size() >= Sequence.size()) break;
        }
        return sent;
    };
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(readAll(), Sequence);
    ::kill(child, SIGCONT);
    std::string rest;
    char buffer[256];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        rest.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(rest, Resume);
}

TEST(TerminalRestore, AFilePrinterPastTheSizeLimitFailsItsWriteAndTheProgramGoesOn) {
    const test::ScratchDir dir;
    const std::string path = dir.Path() + "/lpt1.prn";
    const ChildEnd end = RunArmed([&path] {
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        FilePrinterPort port(path);
        if (port.Write(std::string(32, 'x')) != 16) ::_exit(1);
    });
    ASSERT_TRUE(WIFEXITED(end.status)) << strsignal(WTERMSIG(end.status));
    EXPECT_EQ(WEXITSTATUS(end.status), 0);
    EXPECT_EQ(end.sent, "");
}

}  // namespace
}  // namespace tabry
