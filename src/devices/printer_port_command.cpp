#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>
#include <utility>

#include "devices/printer_port.h"
#include "devices/printer_port_io.h"
#include "platform/child_groups.h"

extern char** environ;

namespace tabry {

namespace {

constexpr std::chrono::milliseconds ReapInterval{20};
// How long a command that was asked to end (SIGTERM) gets before it is made to (SIGKILL).
constexpr std::chrono::milliseconds EndingGrace{1000};

// The command reads from `input`; its output goes to /dev/null, its errors as asked.
void PrepareFiles(posix_spawn_file_actions_t& actions, int input, CommandErrors errors) {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errors == CommandErrors::Discarded)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    // Nothing else the program holds open (disk images, the terminal) reaches the command.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
}

// The command starts with no signal held back and SIGPIPE and SIGXFSZ at their defaults (the
// program ignores SIGXFSZ), in a session of its own so that it never takes the terminal; its
// process group is the session's, so the whole command (a pipeline too) can be ended at once.
void PrepareAttributes(posix_spawnattr_t& attributes) {
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigaddset(&pipeSignal, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#else
    flags |= POSIX_SPAWN_SETPGROUP;
#endif
    posix_spawnattr_setflags(&attributes, flags);
}

// Starts `/bin/sh -c command` reading from `input`. Returns its process id or -1.
pid_t SpawnShell(const std::string& command, int input, CommandErrors errors) {
    posix_spawn_file_actions_t actions;
    PrepareFiles(actions, input, errors);
    posix_spawnattr_t attributes;
    PrepareAttributes(attributes);
    std::string shell = "/bin/sh";
    std::string dashC = "-c";
    std::string text = command;
    char* argv[] = {shell.data(), dashC.data(), text.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, shell.c_str(), &actions, &attributes, argv, environ) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The signals that end the program wait while a command starts and until it is held: one that
// came in between would end the program before it knew of the command, and leave it running.
class EndingSignalsWait {
  public:
    EndingSignalsWait() {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&ending, signal);
        pthread_sigmask(SIG_BLOCK, &ending, &before_);
    }
    ~EndingSignalsWait() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsWait(const EndingSignalsWait&) = delete;
    EndingSignalsWait& operator=(const EndingSignalsWait&) = delete;

  private:
    sigset_t before_{};
};

// A descriptor that becomes readable when the process ends; invalid where the kernel has none.
UniqueFd ExitDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
#else
    return UniqueFd();
#endif
}

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

CommandPrinterPort::CommandPrinterPort(const std::string& command,
                                       std::chrono::milliseconds timeout, CommandErrors errors)
    : timeout_(timeout) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    const UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);
    {
        const EndingSignalsWait wait;
        child_ = SpawnShell(command, readEnd.Get(), errors);
        if (child_ < 0) return;
        HoldChildGroup(child_);
    }
    exitFd_ = ExitDescriptor(child_);
    if (exitFd_.Valid()) ::fcntl(exitFd_.Get(), F_SETFD, FD_CLOEXEC);
    fd_ = std::move(writeEnd);
    // Writes wait for the command at most the time-out, like a device's.
    ::fcntl(fd_.Get(), F_SETFL, ::fcntl(fd_.Get(), F_GETFL) | O_NONBLOCK);
}

CommandPrinterPort::~CommandPrinterPort() {
    whileWaiting_ = {};
    (void)Close();
}

void CommandPrinterPort::SetWaitingHook(const PrinterWaitingHook& hook) {
    whileWaiting_ = hook;
}

std::size_t CommandPrinterPort::Write(std::string_view bytes) {
    if (!fd_.Valid()) return 0;
    // A wait abandoned by the hook leaves the command counted as no longer reading.
    stalled_ = true;
    const WriteOutcome out = WriteWithin(fd_.Get(), bytes, timeout_, whileWaiting_);
    stalled_ = out.written < bytes.size() && !out.broken;
    return out.written;
}

bool CommandPrinterPort::HasFailed() {
    if (child_ < 0) return true;
    if (!reaped_ && Exited(false)) Reap();
    return reaped_ && !succeeded_;
}

std::size_t CommandPrinterPort::Unread() const {
    int unread = 0;
    if (!fd_.Valid() || ::ioctl(fd_.Get(), FIONREAD, &unread) != 0 || unread < 0) return 0;
    return static_cast<std::size_t>(unread);
}

std::size_t CommandPrinterPort::BytesLost() {
    if (!fd_.Valid()) return lostAtClose_;
    return reaped_ || Exited(false) ? Unread() : 0;
}

bool CommandPrinterPort::Close() {
    if (fd_.Valid() && Exited(false)) lostAtClose_ = Unread();
    fd_.Reset();
    if (child_ < 0) return false;
    if (!reaped_) {
        // The closed pipe tells the command that the output is complete; it gets the time-out
        // to finish, unless it had stopped reading. A wait abandoned here is not made again.
        const bool patient = !stalled_;
        stalled_ = true;
        const bool done = Exited(false) || (patient && AwaitExit(timeout_, true));
        if (!done) End();
        Reap();
    }
    return succeeded_ && lostAtClose_ == 0;
}

// Whether the command has ended; `reap` false leaves it to be collected (its process group
// then still exists and can be signalled).
bool CommandPrinterPort::Exited(bool reap) {
    siginfo_t info{};
    const int options = WEXITED | WNOHANG | (reap ? 0 : WNOWAIT);
    for (;;) {
        if (::waitid(P_PID, static_cast<id_t>(child_), &info, options) == 0)
            return info.si_pid == child_;
        if (errno != EINTR) return true;  // not ours to wait for any more
    }
}

// Waits until the command has ended, at most `within`; true when it has. `serveHook`: the
// waiting hook is called meanwhile and may end the wait.
bool CommandPrinterPort::AwaitExit(std::chrono::milliseconds within, bool serveHook) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        if (Exited(false)) return true;
        const int left = MillisecondsLeft(deadline);
        if (left == 0) return false;
        if (serveHook && whileWaiting_ && !whileWaiting_()) return false;
        const int slice = std::min(
            left, static_cast<int>((exitFd_.Valid() ? WaitingSlice : ReapInterval).count()));
        pollfd p{exitFd_.Get(), POLLIN, 0};
        if (exitFd_.Valid()) {
            (void)::poll(&p, 1, slice);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(slice));
        }
    }
}

// Ends the command's whole process group: asked first, then made to. The group is signalled
// before the command is collected, while its id cannot have passed to another process.
void CommandPrinterPort::End() {
    ::kill(-child_, SIGTERM);
    (void)AwaitExit(EndingGrace, false);
    ::kill(-child_, SIGKILL);
    ended_ = true;
}

void CommandPrinterPort::Reap() {
    int status = 0;
    pid_t done = -1;
    do {
        done = ::waitpid(child_, &status, 0);
    } while (done < 0 && errno == EINTR);
    reaped_ = true;
    ReleaseChildGroup(child_);
    succeeded_ = !ended_ && done == child_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tabry
