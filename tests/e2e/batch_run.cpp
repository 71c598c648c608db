/*
 * Runs the built program as a child process in a temporary directory and gathers what it writes.
 * Run prepares environment and arguments, forks with two pipes and hands their read ends to
 * Collect, which drains both until they end or stay silent too long. The child is reaped only
 * after that, and killed first if Collect gave up. Runs of one object share its directory, so
 * files left by one are there for the next.
 */
#include "e2e/batch_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tabry::e2e {

namespace {

constexpr int TimeLimitMs = 60'000;

std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tabry-batch-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// Reads both pipes to their ends so that neither side blocks the other; false when the time
// limit passed first.
bool Collect(int outFd, int errFd, CommandRun& run) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        // The limit starts anew with each wait, so it bounds silence rather than the whole run; a
        // poll error also returns false.
        if (::poll(fds, 2, TimeLimitMs) <= 0) return false;
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || fds[k].revents == 0) continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[k]->append(buffer, static_cast<std::size_t>(n));
            } else {
                // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
                fds[k].fd = -1;
                --open;
            }
        }
    }
    return true;
}

}  // namespace

TabryCommand::TabryCommand(std::optional<std::string> logo) : directory_(MakeDirectory()) {
    if (logo) std::ofstream(directory_ / "WIDELOGO.TXT", std::ios::binary) << *logo;
}

TabryCommand::~TabryCommand() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

CommandRun TabryCommand::Run(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment) const {
    std::vector<std::string> env = {std::string("PATH=") + (std::getenv("PATH") ?: "/usr/bin:/bin"),
                                    "TZ=UTC0", "LC_ALL=C.UTF-8",
                                    "TABRY_LPT1=" + PrinterFile().string()};
    for (const std::string& setting : environment) {
        // The name keeps its equals sign, so TZ= cannot also remove a variable whose name merely
        // begins with TZ. Each setting must contain one, or the empty name would match every
        // entry.
        const std::string name = setting.substr(0, setting.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
        env.push_back(setting);
    }
    std::vector<std::string> argv = {TABRY_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        for (const int fd : {out[0], out[1], err[0], err[1], devNull}) ::close(fd);
        // The directory changes before execve, so a relative program path would be looked up in
        // the new directory.
        if (::chdir(directory_.c_str()) != 0) ::_exit(127);
        if (fileSizeLimit_) {
            const rlimit limit{*fileSizeLimit_, *fileSizeLimit_};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
        }
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr);
        envp.push_back(nullptr);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent's write ends must be closed by now, or Collect would never see the pipes end.
    CommandRun run;
    const bool ended = Collect(out[0], err[0], run);
    ::close(out[0]);
    ::close(err[0]);
    // Without the kill, waitpid would block on a child that is still running.
    if (!ended) ::kill(pid, SIGKILL);
    int status = 0;
    // A child ended by a signal, or one that ran out of time, leaves the status at -1.
    if (::waitpid(pid, &status, 0) == pid && ended && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

std::string TabryCommand::PrinterBytes() const {
    std::ifstream in(PrinterFile(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace tabry::e2e
