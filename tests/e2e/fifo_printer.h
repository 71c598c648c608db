#pragma once
// A printer that the test reads itself: a named pipe shrunk to one page. While the test does
// not read, the program's writes stop once that page is full, so a key can be made to arrive
// at a known point of a print run.

#include <string>

#include "support/fat_fixture.h"

namespace tabry::e2e {

class FifoPrinter {
  public:
    FifoPrinter();
    ~FifoPrinter();
    FifoPrinter(const FifoPrinter&) = delete;
    FifoPrinter& operator=(const FifoPrinter&) = delete;

    const std::string& Path() const { return path_; }
    // Bytes the pipe holds unread: the writer is held up at the first write that does not fit.
    std::size_t Capacity() const { return static_cast<std::size_t>(capacity_); }
    // Reads what has arrived; returns everything received so far.
    const std::string& Drain();
    // Waits until the page is too full for any further line of the program (a line is less
    // than 100 bytes): the writer is then held up. False after the time limit.
    bool WaitUntilHeldUp() const;
    // Drains until `done` is true or the time limit passes.
    template <typename Done>
    bool DrainUntil(Done done) {
        for (int polls = 0; polls < MostPolls; ++polls) {
            Drain();
            if (done()) return true;
            Nap();
        }
        return false;
    }

  private:
    static constexpr int MostPolls = 750;  // of 20 ms: 15 seconds
    static void Nap();
    int Unread() const;

    test::ScratchDir scratch_;
    std::string path_;
    int fd_ = -1;
    int capacity_ = 0;
    std::string received_;
};

}  // namespace tabry::e2e
