#include "e2e/pty_session.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace tabry::e2e {

namespace {
constexpr unsigned short Rows = 25;
constexpr unsigned short Columns = 80;
constexpr int MarkDescriptor = 3;
constexpr int TimeLimitMs = 15000;
}  // namespace

PtySession::PtySession(const std::string& program, const std::string& mode, const std::string& term,
                       const std::string& locale) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    const winsize size{Rows, Columns, 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
    const std::string slaveName = ptsname(master_);
    int markPipe[2];
    if (pipe(markPipe) != 0) throw std::runtime_error("no pipe");

    child_ = fork();
    if (child_ == 0) {
        setsid();
        close(master_);
        const int slave = open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        if (slave > STDERR_FILENO) close(slave);
        close(markPipe[0]);
        if (markPipe[1] != MarkDescriptor) {
            dup2(markPipe[1], MarkDescriptor);
            close(markPipe[1]);
        }
        setenv("TERM", term.c_str(), 1);
        setenv("LC_ALL", locale.c_str(), 1);
        unsetenv("NO_COLOR");
        execl(program.c_str(), program.c_str(), mode.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(markPipe[1]);
    marks_ = markPipe[0];
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    close(master_);
    close(marks_);
}

std::optional<PtyStep> PtySession::NextStep() {
    for (;;) {
        if (const auto end = markText_.find('\n'); end != std::string::npos) {
            // The step's output was written before its mark: all of it is waiting now.
            DrainOutput();
            PtyStep step{markText_.substr(0, end), std::move(output_)};
            markText_.erase(0, end + 1);
            output_.clear();
            return step;
        }
        pollfd fds[2] = {{master_, POLLIN, 0}, {marks_, POLLIN, 0}};
        if (poll(fds, 2, TimeLimitMs) <= 0) return std::nullopt;
        if (fds[0].revents != 0) ReadOutput();
        if (fds[1].revents != 0) {
            char buffer[256];
            const ssize_t n = read(marks_, buffer, sizeof buffer);
            if (n <= 0) return std::nullopt;
            markText_.append(buffer, static_cast<std::size_t>(n));
        }
    }
}

void PtySession::Type(std::string_view bytes) const {
    if (write(master_, bytes.data(), bytes.size()) < 0) throw std::runtime_error("cannot type");
}

std::string PtySession::Rest() {
    for (;;) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, TimeLimitMs) <= 0) {
            kill(child_, SIGKILL);  // stuck: what came so far is all there is
            break;
        }
        if (!ReadOutput()) break;
    }
    waitpid(child_, nullptr, 0);
    child_ = -1;
    return std::move(output_);
}

bool PtySession::ReadOutput() {
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    // EIO: every slave side is closed, the program has ended.
    return n < 0 && errno == EAGAIN;
}

void PtySession::DrainOutput() {
    char buffer[4096];
    ssize_t n;
    while ((n = read(master_, buffer, sizeof buffer)) > 0)
        output_.append(buffer, static_cast<std::size_t>(n));
}

}  // namespace tabry::e2e
