/*
 * Runs a program on a pseudo-terminal of its own, types to it and watches what it writes and when.
 * The constructor forks the child with the terminal as its three standard streams. Terminal output
 * comes in through Read, which appends it to one growing buffer and notes the time of each piece.
 * Type remembers the buffer's length, and the waiting and grouping methods look only past that
 * point, so keys are typed before their answer is awaited. Finish reaps the child and reports its
 * status, so it has to come before Kill or the destructor, which discard it.
 */
#include "support/pty_program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace tabry::test {

namespace {

constexpr unsigned short Columns = 80;
constexpr unsigned char Esc = 0x1B;
constexpr unsigned char Bell = 0x07;
// The shell's convention: a program ended by SIGKILL (9) reports 137.
constexpr int SignalStatusBase = 128;
// The first descriptor after the standard three; a program started with marks writes them there,
// one a line.
constexpr int MarkDescriptor = 3;

// Length of the control sequence at the start of `s` (which starts with ESC).
std::size_t SequenceLength(std::string_view s) {
    // A lone ESC at the end counts as one byte, so the result is never 0 for the caller, whose
    // scan relies on moving forward.
    if (s.size() < 2) return s.size();
    const unsigned char kind = static_cast<unsigned char>(s[1]);
    std::size_t i = 2;
    if (kind == '[') {  // CSI: parameters and intermediates, then one final byte
        // For ESC [ 3 1 m the loop stops at index 4, on the m, and the length is 5.
        while (i < s.size() &&
               (static_cast<unsigned char>(s[i]) < 0x40 || static_cast<unsigned char>(s[i]) > 0x7E))
            ++i;
        // A sequence cut off by the end of the output leaves i at the size; the minimum keeps the
        // length inside the string.
        return std::min(i + 1, s.size());
    }
    if (kind == ']' || kind == 'P') {  // OSC, DCS: up to BEL or ESC backslash
        while (i < s.size() && static_cast<unsigned char>(s[i]) != Bell &&
               !(s[i] == '\\' && static_cast<unsigned char>(s[i - 1]) == Esc))
            ++i;
        return std::min(i + 1, s.size());
    }
    if (kind == '(' || kind == ')' || kind == '*' || kind == '+' || kind == '#')
        return std::min<std::size_t>(3, s.size());  // character set designations
    return 2;
}

}  // namespace

// Keeps the printed characters in the order written, not where they stand on the screen. Spaces
// are dropped because a program may move the cursor instead of writing them: "Save file" becomes
// "Savefile" either way. Bytes from 0x80 up stay, so UTF-8 characters remain whole.
std::string ScreenTextOf(std::string_view output) {
    std::string text;
    for (std::size_t i = 0; i < output.size();) {
        const unsigned char b = static_cast<unsigned char>(output[i]);
        if (b == Esc) {
            i += SequenceLength(output.substr(i));
            continue;
        }
        if (b > ' ' && b != 0x7F) text.push_back(static_cast<char>(b));
        ++i;
    }
    return text;
}

PtyProgram::PtyProgram(const std::vector<std::string>& command, const std::string& directory,
                       const std::vector<std::string>& environment, bool marks, int rows) {
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process itself.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    const winsize size{static_cast<unsigned short>(rows), Columns, 0, 0};
    // Set before the fork, so the program finds the right size on its first look.
    ioctl(master_, TIOCSWINSZ, &size);
    const std::string slaveName = ptsname(master_);
    int markPipe[2] = {-1, -1};
    if (marks && pipe(markPipe) != 0) throw std::runtime_error("no pipe");

    // The program starts in `directory`: a path relative to here must not change its meaning.
    std::vector<std::string> words = command;
    // A bare name is left as it is, for execvpe to look up in PATH.
    if (!words.empty() && words[0].find('/') != std::string::npos)
        words[0] = std::filesystem::absolute(words[0]).string();
    // The pointers refer to the strings in `words` and `environment`, which must stay unchanged
    // until the exec. The lists are built before the fork so that the child need not allocate
    // memory.
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    started_ = Clock::now();
    child_ = fork();
    if (child_ < 0) throw std::runtime_error("cannot start the program");
    if (child_ == 0) {
        // A new session has no controlling terminal, which lets the open of the slave below supply
        // one.
        setsid();
        close(master_);
        const int slave = open(slaveName.c_str(), O_RDWR);  // the controlling terminal
        // 127 is what shells report for a command that can't be started. _exit leaves out the exit
        // handlers and buffered output inherited from the test.
        if (slave < 0 || chdir(directory.c_str()) != 0) _exit(127);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        if (slave > STDERR_FILENO) close(slave);
        if (marks) {
            close(markPipe[0]);
            // If the pipe's end already is descriptor 3, it must stay open: dup2 would do nothing
            // and the close would lose it.
            if (markPipe[1] != MarkDescriptor) {
                dup2(markPipe[1], MarkDescriptor);
                close(markPipe[1]);
            }
        }
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (marks) {
        // With the parent's copy closed, reading the pipe meets its end once the program's side is
        // closed, and NextMark can stop.
        close(markPipe[1]);
        marks_ = markPipe[0];
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    lastOutput_ = started_;
    typedTime_ = started_;
}

void PtyProgram::Resize(int rows, int columns) {
    const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0,
                       0};
    ioctl(master_, TIOCSWINSZ, &size);
}

PtyProgram::~PtyProgram() {
    Kill();
    close(master_);
    if (marks_ >= 0) close(marks_);
}

// False means the terminal is closed. True covers new output, a time-out and an interrupted wait
// alike, so a caller who needs to know whether bytes came compares the buffer's size.
bool PtyProgram::Read(std::chrono::milliseconds wait) {
    if (closed_) return false;
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return true;
    char buffer[8192];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
        output_.append(buffer, static_cast<std::size_t>(n));
        lastOutput_ = Clock::now();
        // Each arrival records the buffer's length after it, so its bytes run from the previous
        // arrival's end to its own.
        arrivals_.push_back({output_.size(), lastOutput_});
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    closed_ = true;  // EIO: every slave side is closed, the program has ended
    return false;
}

std::optional<Clock::time_point> PtyProgram::WaitForText(std::string_view text,
                                                         std::chrono::milliseconds limit) {
    // Both sides are reduced in the same way, so spaces in `text` don't count. If nothing is left
    // of it, the first output after the keys matches.
    const std::string wanted = ScreenTextOf(text);
    const auto deadline = Clock::now() + limit;
    std::size_t searchedBytes = typedAt_;
    for (;;) {
        if (output_.size() > searchedBytes) {
            // Text is looked for in what came since the keys were typed; the last read is
            // where it turned up, and when.
            if (TextSinceTyped().find(wanted) != std::string::npos) return lastOutput_;
            // The search is repeated only after new output, but then over everything since the
            // keys, because the text may be split between two reads.
            searchedBytes = output_.size();
        }
        const auto now = Clock::now();
        if (now >= deadline || closed_) return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (!Read(std::min(left, std::chrono::milliseconds(50))) && output_.size() == searchedBytes)
            return std::nullopt;
    }
}

// With a quiet time of 100 ms, output last seen at 0 and keys typed at 500 ms, this can't succeed
// before 600 ms. A closed terminal counts as settled, since nothing more can come.
bool PtyProgram::Settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const auto now = Clock::now();
        // Quiet counts from the last output, or from the last keys when nothing came since.
        const auto since = std::max(lastOutput_, typedTime_);
        if (now - since >= quiet) return true;
        if (now >= deadline) return false;
        const auto untilQuiet =
            std::chrono::duration_cast<std::chrono::milliseconds>(since + quiet - now);
        // A remainder below one millisecond is cut to 0, and polling with 0 would spin; hence at
        // least 1.
        if (!Read(std::max(untilQuiet, std::chrono::milliseconds(1)))) return true;
    }
}

// The position is taken before the write so that no answer is missed. Output still unread at this
// moment will count as coming after the keys, so read or settle first where that matters.
void PtyProgram::Type(std::string_view keys) {
    typedAt_ = output_.size();
    typedTime_ = Clock::now();
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        throw std::runtime_error("cannot type");
}

std::optional<std::string> PtyProgram::NextMark(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (markText_.find('\n') == std::string::npos) {
        if (marks_ < 0 || Clock::now() >= deadline) return std::nullopt;
        pollfd fds[2] = {{master_, POLLIN, 0}, {marks_, POLLIN, 0}};
        if (poll(fds, 2, 50) <= 0) continue;
        // The terminal is emptied while waiting: a program blocked on a full terminal would never
        // reach its next mark.
        if (fds[0].revents != 0) Read(std::chrono::milliseconds(0));
        if (fds[1].revents != 0) {
            char buffer[256];
            const ssize_t n = read(marks_, buffer, sizeof buffer);
            if (n <= 0) return std::nullopt;
            markText_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // The step's output was written before its mark: all of it is waiting now.
    while (!closed_) {
        // Read returns true even when nothing came, so only an unchanged size tells that the
        // terminal is empty.
        const std::size_t before = output_.size();
        Read(std::chrono::milliseconds(0));
        if (output_.size() == before) break;
    }
    const std::size_t end = markText_.find('\n');
    std::string mark = markText_.substr(0, end);
    // One read may bring several marks: from "a\nb\n" this call returns a, and b stays for the
    // next.
    markText_.erase(0, end + 1);
    return mark;
}

// Has a position of its own, independent of the typed one. The buffer isn't shortened, because the
// arrivals and both positions are offsets into it.
std::string PtyProgram::TakeOutput() {
    std::string taken = output_.substr(takenAt_);
    takenAt_ = output_.size();
    return taken;
}

std::vector<std::string> PtyProgram::GroupsSinceTyped(std::chrono::microseconds gap) const {
    std::vector<std::string> groups;
    std::size_t start = typedAt_;
    Clock::time_point last{};
    for (const Arrival& arrival : arrivals_) {
        if (arrival.end <= typedAt_) continue;
        const std::size_t from = std::max(start, typedAt_);
        // With a gap of 5 ms, arrivals at 0, 2 and 20 ms make two groups, the first two pieces
        // joined. A pause of exactly `gap` doesn't split.
        if (groups.empty() || arrival.at - last > gap) groups.emplace_back();
        groups.back().append(output_, from, arrival.end - from);
        start = arrival.end;
        last = arrival.at;
    }
    return groups;
}

std::string PtyProgram::TextSinceTyped() const {
    return ScreenTextOf(std::string_view(output_).substr(typedAt_));
}

std::optional<std::uint64_t> PtyProgram::CpuNanoseconds() const {
    if (child_ <= 0) return std::nullopt;
    // The first number in schedstat is the time spent on the CPU in nanoseconds. Nothing is
    // returned once the child is reaped or where the file can't be read.
    std::ifstream stat("/proc/" + std::to_string(child_) + "/schedstat");
    std::uint64_t onCpu = 0;
    if (!(stat >> onCpu)) return std::nullopt;
    return onCpu;
}

ProgramEnd PtyProgram::Finish(std::chrono::milliseconds limit) {
    ProgramEnd end;
    if (child_ <= 0) return end;
    const auto deadline = Clock::now() + limit;
    int status = 0;
    rusage usage{};
    for (;;) {
        // Whatever it still writes is read, so that it never blocks on a full terminal.
        Read(std::chrono::milliseconds(20));
        const pid_t done = wait4(child_, &status, WNOHANG, &usage);
        if (done == child_) break;
        if (Clock::now() >= deadline) {
            // A program over its limit is killed, and the status then normally reads 137; the
            // blocking wait4 still collects its usage.
            kill(child_, SIGKILL);
            wait4(child_, &status, 0, &usage);
            break;
        }
    }
    // The id may be given to another process once reaped, so it is forgotten; later calls of
    // Finish, Kill and CpuNanoseconds then do nothing to it.
    child_ = -1;
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : SignalStatusBase + WTERMSIG(status);
    // Linux gives ru_maxrss in kilobytes.
    end.maxResidentKilobytes = usage.ru_maxrss;
    return end;
}

void PtyProgram::Kill() {
    if (child_ <= 0) return;
    kill(child_, SIGKILL);
    // Waiting after the kill reaps the child, so no zombie is left behind.
    waitpid(child_, nullptr, 0);
    child_ = -1;
}

}  // namespace tabry::test
