#include "terminal/terminal_restore.h"

#include "platform/child_groups.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <exception>

#include <cerrno>

#include <unistd.h>

namespace tabry {

namespace {

// The signals whose default action does not end the process, or that cannot be caught; every
// other one gets the handler. SIGXFSZ is ignored instead: a file printer past the size limit
// then sees its write fail, as a printer that is off.
constexpr std::array<int, 9> NotEnding = {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU,
                                          SIGCHLD, SIGCONT, SIGURG,  SIGWINCH};
constexpr int Ignored = SIGXFSZ;
constexpr int Stop = SIGTSTP;
// The last of the standard signals; those between it and SIGRTMIN belong to the C library.
constexpr int LastStandardSignal = SIGSYS;
constexpr std::size_t RestoreCapacity = 256;

// A signal handler can reach nothing but static storage, so this record is the program's one
// piece of it: filled before the handlers are installed, only read while they are.
struct RestoreRecord {
    int fd = -1;
    termios modes{};
    std::array<char, RestoreCapacity> sequence{};
    std::size_t length = 0;
    termios programModes{};
    std::array<char, RestoreCapacity> resume{};
    std::size_t resumeLength = 0;
    volatile std::sig_atomic_t armed = 0;
    volatile std::sig_atomic_t resumed = 0;
    std::array<struct sigaction, NSIG> previous{};
    std::terminate_handler previousTerminate = nullptr;
};

bool Handled(int signal) {
    if (signal > LastStandardSignal && signal < SIGRTMIN) return false;
    return signal != Ignored &&
           std::find(NotEnding.begin(), NotEnding.end(), signal) == NotEnding.end();
}

RestoreRecord& Record() {
    static RestoreRecord record;
    return record;
}

void WriteAll(int fd, const char* data, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, data + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

void RestoreNow() {
    RestoreRecord& r = Record();
    if (!r.armed) return;
    r.armed = 0;
    WriteAll(r.fd, r.sequence.data(), r.length);
    ::tcsetattr(r.fd, TCSANOW, &r.modes);
}

// Ctrl-Z: the terminal given back, the stop itself (the default action, for once), and the
// terminal taken again when the program goes on.
void OnStop(int) {
    const int savedErrno = errno;
    RestoreRecord& r = Record();
    const bool armed = r.armed != 0;
    if (armed) {
        WriteAll(r.fd, r.sequence.data(), r.length);
        ::tcsetattr(r.fd, TCSADRAIN, &r.modes);
    }
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    struct sigaction ours {};
    sigaction(Stop, &defaultAction, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, Stop);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    std::raise(Stop);
    // Going on.
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    sigaction(Stop, &ours, nullptr);
    if (armed && r.armed) {
        ::tcsetattr(r.fd, TCSADRAIN, &r.programModes);
        WriteAll(r.fd, r.resume.data(), r.resumeLength);
        r.resumed = 1;
    }
    errno = savedErrno;
}

// Runs once per signal (SA_RESETHAND puts the default action back), then raises the signal
// again so that it ends the program the way it would have without us.
void OnSignal(int signal) {
    RestoreNow();
    EndChildGroupsNow();
    std::raise(signal);
}

[[noreturn]] void OnTerminate() {
    RestoreNow();
    std::abort();
}

}  // namespace

void ArmTerminalRestore(int fd, const termios& modes) {
    RestoreRecord& r = Record();
    r.fd = fd;
    r.modes = modes;
    r.length = 0;
    r.armed = 1;

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        if (Handled(signal)) sigaction(signal, &action, &r.previous[signal]);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(Ignored, &ignore, &r.previous[Ignored]);
    // Not restarted: a wait for a key comes back, so the screen is drawn again at once.
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;
    sigaction(Stop, &stop, &r.previous[Stop]);
    r.previousTerminate = std::set_terminate(OnTerminate);
}

void SetTerminalRestoreSequence(std::string_view sequence) {
    RestoreRecord& r = Record();
    // Not armed while the record changes, so a handler never sends half a sequence.
    r.armed = 0;
    r.length = std::min(sequence.size(), r.sequence.size());
    std::copy_n(sequence.begin(), r.length, r.sequence.begin());
    r.armed = 1;
}

void SetTerminalResumeSequence(std::string_view sequence, const termios& programModes) {
    RestoreRecord& r = Record();
    const std::sig_atomic_t armed = r.armed;
    r.armed = 0;
    r.programModes = programModes;
    r.resumeLength = std::min(sequence.size(), r.resume.size());
    std::copy_n(sequence.begin(), r.resumeLength, r.resume.begin());
    r.armed = armed;
}

bool TakeTerminalResumed() {
    RestoreRecord& r = Record();
    if (r.resumed == 0) return false;
    r.resumed = 0;
    return true;
}

void DisarmTerminalRestore() {
    RestoreRecord& r = Record();
    r.armed = 0;
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        if (Handled(signal) || signal == Ignored || signal == Stop)
            sigaction(signal, &r.previous[signal], nullptr);
    }
    std::set_terminate(r.previousTerminate);
}

}  // namespace tabry
