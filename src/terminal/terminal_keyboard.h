#pragma once
// Keys from the terminal: ncurses reads and decodes the keypad's strings, the key decoder
// turns what comes into the program's keys, and keys read ahead wait in a small queue. A size
// change is handled here as it arrives and never reaches the program as a key.

#include <cstdint>
#include <deque>
#include <limits>

#include "platform/platform.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"

namespace tabry {

class TerminalKeyboard : public Keyboard {
  public:
    explicit TerminalKeyboard(Terminal& terminal);

    std::optional<Key> Poll() override;
    void WaitForInput(double seconds) override;

  private:
    // Reads one input, waiting at most `milliseconds` (negative: without limit); false when
    // nothing came.
    bool ReadOne(int milliseconds);
    // Reads what is there without waiting.
    void ReadWaiting();

    Terminal& terminal_;
    KeyDecoder decoder_;
    std::deque<Key> queue_;
    // When Poll last looked at the terminal, on the coarse clock (nanoseconds); never yet.
    std::int64_t lastLook_ = std::numeric_limits<std::int64_t>::min() / 2;
};

}  // namespace tabry
