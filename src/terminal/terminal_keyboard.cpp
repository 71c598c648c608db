#include "terminal/terminal_keyboard.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include "terminal/curses_library.h"

namespace tabry {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Long work polls after every step (each file name of a disk walk): the terminal itself is
// looked at no more often than this, which no typist can tell and which spares a system call
// per step. The time is the coarse clock's, which moves in ticks of a few milliseconds (so
// the terminal is looked at once a tick) and costs a third of the fine clock's reading: the
// reading was the largest cost of a step.
constexpr std::int64_t PollIntervalNs = 1'000'000;

std::int64_t CoarseNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Keys whose strings the terminal description names but ncurses gives codes only at run time.
struct NamedKey {
    const char* capability;
    Key key;
};
constexpr NamedKey RunTimeKeys[] = {
    {"kLFT5", Key::Extended(scan::CtrlLeft)},
    {"kRIT5", Key::Extended(scan::CtrlRight)},
    {"kEND5", Key::Extended(scan::CtrlEnd)},
};

int MillisecondsUntil(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration<double, std::milli>(deadline - SteadyClock::now()).count();
    return std::max(0, static_cast<int>(std::ceil(left)));
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(Terminal& terminal) : terminal_(terminal) {
    const CursesLibrary& c = Curses();
    for (const NamedKey& named : RunTimeKeys) {
        const char* sequence = c.tigetstr(named.capability);
        if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) continue;
        const int code = c.keyDefined(sequence);
        if (code > 0) decoder_.BindCode(code, named.key);
    }
}

std::optional<Key> TerminalKeyboard::Poll() {
    if (queue_.empty()) {
        const std::int64_t now = CoarseNanoseconds();
        if (now - lastLook_ >= PollIntervalNs) {
            lastLook_ = now;
            ReadWaiting();
        }
    }
    if (queue_.empty()) return std::nullopt;
    const Key key = queue_.front();
    queue_.pop_front();
    return key;
}

void TerminalKeyboard::WaitForInput(double seconds) {
    ReadWaiting();
    const bool forever = seconds < 0;
    const auto deadline =
        SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                 std::chrono::duration<double>(forever ? 0 : seconds));
    while (queue_.empty()) {
        const int wait = forever ? -1 : MillisecondsUntil(deadline);
        const bool came = ReadOne(wait);
        ReadWaiting();
        if (!came && forever) terminal_.CheckStillThere();
        if (!came && !forever && SteadyClock::now() >= deadline) return;
    }
}

bool TerminalKeyboard::ReadOne(int milliseconds) {
    // The wait is the program's own, so that a stop ending meanwhile (which interrupts it)
    // has the screen drawn again at once; ncurses then reads what came.
    if (milliseconds != 0) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        poll(&input, 1, milliseconds);
    }
    terminal_.CheckResumed();
    const CursesLibrary& c = Curses();
    c.wtimeout(c.Screen(), 0);
    wint_t ch = 0;
    const int kind = c.wgetWch(c.Screen(), &ch);
    if (kind == ERR) {
        // ncurses has waited the escape delay after an Esc before handing it over, so an
        // unfinished escape string with nothing after it is complete.
        if (decoder_.Pending()) {
            for (const Key& key : decoder_.Feed(RawInput::Timeout())) queue_.push_back(key);
        }
        return false;
    }
    if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
        terminal_.Resized();
        return true;
    }
    const RawInput input =
        kind == KEY_CODE_YES ? RawInput::KeyCode(static_cast<int>(ch)) : RawInput::Char(ch);
    for (const Key& key : decoder_.Feed(input)) queue_.push_back(key);
    return true;
}

void TerminalKeyboard::ReadWaiting() {
    while (ReadOne(0)) {
    }
}

}  // namespace tabry
