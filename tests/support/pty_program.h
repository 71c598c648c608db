#pragma once
// A program on a pseudo-terminal of 80 x 25 of its own, driven as a user at a terminal would:
// keys are written to the terminal, and what the program writes back is collected, counted and
// searched for screen texts. The program runs in a given directory with exactly the given
// environment; its resource use is taken when it ends. The one launcher of the benchmarks and
// the end-to-end tests.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace tabry::test {

using Clock = std::chrono::steady_clock;

// The printable text of terminal output: control sequences and control characters dropped,
// and spaces too, since a terminal writer may move over blank cells instead of writing them.
std::string ScreenTextOf(std::string_view output);

struct ProgramEnd {
    int status = -1;  // exit status, or 128 + signal
    long maxResidentKilobytes = 0;
};

class PtyProgram {
  public:
    // `marks`: the program also gets the write end of a pipe as file descriptor 3, on which it
    // marks the end of each of its steps with a line.
    // `rows`: the terminal's height at the start (it is 80 wide).
    PtyProgram(const std::vector<std::string>& command, const std::string& directory,
               const std::vector<std::string>& environment, bool marks = false, int rows = 25);
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    Clock::time_point Started() const { return started_; }

    // Waits until the output since the last Type (or the start) shows `text` (spaces aside);
    // the moment it arrived, or nothing when the time limit passed or the program ended first.
    std::optional<Clock::time_point> WaitForText(std::string_view text,
                                                 std::chrono::milliseconds limit);
    // Waits until the program has written nothing for `quiet`; false when it never settled
    // within `limit`.
    bool Settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);
    void Type(std::string_view keys);
    // Changes the terminal's size, as a window that grows or shrinks (the program is told).
    void Resize(int rows, int columns);
    // The next line marked on descriptor 3, once everything written before it has been read;
    // nothing when none came within `limit`.
    std::optional<std::string> NextMark(std::chrono::milliseconds limit);

    // Every byte received since the last call (or the start), taken.
    std::string TakeOutput();
    // Every byte received before the last Type.
    std::string_view OutputBeforeTyped() const {
        return std::string_view(output_).substr(0, typedAt_);
    }
    // The bytes received since the last Type, in the groups they came in: a group ends where
    // nothing came for longer than `gap` (a screen sent in one write arrives as one group).
    std::vector<std::string> GroupsSinceTyped(std::chrono::microseconds gap) const;
    // Bytes received since the last Type (or the start), and the screen text of them.
    std::size_t BytesSinceTyped() const { return output_.size() - typedAt_; }
    std::string TextSinceTyped() const;
    // CPU time the program has used so far, in nanoseconds (from /proc/<pid>/schedstat).
    std::optional<std::uint64_t> CpuNanoseconds() const;

    // Waits for the program to end (at most `limit`, then it is killed).
    ProgramEnd Finish(std::chrono::milliseconds limit);
    void Kill();

  private:
    // Reads what is waiting, for at most `wait`; false once the program's side is closed.
    bool Read(std::chrono::milliseconds wait);

    int master_ = -1;
    int marks_ = -1;
    std::string markText_;
    pid_t child_ = -1;
    bool closed_ = false;
    std::string output_;
    // Where each read ended in output_, and when it came.
    struct Arrival {
        std::size_t end;
        Clock::time_point at;
    };
    std::vector<Arrival> arrivals_;
    std::size_t typedAt_ = 0;
    std::size_t takenAt_ = 0;
    Clock::time_point started_;
    Clock::time_point lastOutput_;
    Clock::time_point typedTime_;
};

}  // namespace tabry::test
