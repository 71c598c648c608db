#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <thread>
#include <utility>

#include "platform/printer_port.h"
#include "platform/printer_port_io.h"

extern char** environ;

namespace tabry {

namespace {

constexpr std::chrono::milliseconds ReapInterval{20};

// The command reads from `input`; its output and errors go to /dev/null.
void PrepareFiles(posix_spawn_file_actions_t& actions, int input) {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    // Nothing else the program holds open (disk images, the terminal) reaches the command.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
}

// The command starts with no signal held back and SIGPIPE and SIGXFSZ at their defaults (the
// program ignores SIGXFSZ), in a session of its own so that it never takes the terminal.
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
#endif
    posix_spawnattr_setflags(&attributes, flags);
}

// Starts `/bin/sh -c command` reading from `input`. Returns its process id or -1.
pid_t SpawnShell(const std::string& command, int input) {
    posix_spawn_file_actions_t actions;
    PrepareFiles(actions, input);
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

}  // namespace

CommandPrinterPort::CommandPrinterPort(const std::string& command,
                                       std::chrono::milliseconds timeout)
    : timeout_(timeout) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    const UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);
    child_ = SpawnShell(command, readEnd.Get());
    if (child_ < 0) return;
    fd_ = std::move(writeEnd);
    // Writes wait for the command at most the time-out, like a device's.
    ::fcntl(fd_.Get(), F_SETFL, ::fcntl(fd_.Get(), F_GETFL) | O_NONBLOCK);
}

CommandPrinterPort::~CommandPrinterPort() {
    fd_.Reset();
    if (child_ < 0 || stalled_) return;
    // The closed pipe tells the command that the output is complete; give it the time-out to
    // finish. One that is still busy then is not waited for any longer (nor stopped).
    const auto deadline = std::chrono::steady_clock::now() + timeout_;
    for (;;) {
        const pid_t done = ::waitpid(child_, nullptr, WNOHANG);
        if (done != 0 && !(done < 0 && errno == EINTR)) return;
        if (std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(ReapInterval);
    }
}

std::size_t CommandPrinterPort::Write(std::string_view bytes) {
    if (!fd_.Valid()) return 0;
    const WriteOutcome out = WriteWithin(fd_.Get(), bytes, timeout_);
    stalled_ = out.written < bytes.size() && !out.broken;
    return out.written;
}

}  // namespace tabry
