#include "platform/terminal_restore.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <exception>

#include <unistd.h>

namespace tabry {

namespace {

// The signals whose default action does not end the process, or that cannot be caught; every
// other one gets the handler. SIGXFSZ is ignored instead: a file printer past the size limit
// then sees its write fail, as a printer that is off.
constexpr std::array<int, 9> NotEnding = {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU,
                                          SIGCHLD, SIGCONT, SIGURG,  SIGWINCH};
constexpr int Ignored = SIGXFSZ;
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
    volatile std::sig_atomic_t armed = 0;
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

void RestoreNow() {
    RestoreRecord& r = Record();
    if (!r.armed) return;
    r.armed = 0;
    std::size_t done = 0;
    while (done < r.length) {
        const ssize_t n = ::write(r.fd, r.sequence.data() + done, r.length - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::tcsetattr(r.fd, TCSANOW, &r.modes);
}

// Runs once per signal (SA_RESETHAND puts the default action back), then raises the signal
// again so that it ends the program the way it would have without us.
void OnSignal(int signal) {
    RestoreNow();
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

void DisarmTerminalRestore() {
    RestoreRecord& r = Record();
    r.armed = 0;
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        if (Handled(signal) || signal == Ignored) sigaction(signal, &r.previous[signal], nullptr);
    }
    std::set_terminate(r.previousTerminate);
}

}  // namespace tabry
