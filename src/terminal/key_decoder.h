#pragma once
// Turns what the terminal delivers (characters, the key codes of its keypad decoding, and the
// note that no more input came within the escape delay) into the program's keys. It knows
// nothing of time: the caller feeds a Timeout when the escape delay has passed, so a lone Esc
// and Esc-letter pairs (Alt-C, Alt-R) are told apart by the order of the inputs alone. Escape
// strings that the keypad decoding let through are read here too.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/key.h"

namespace tabry {

struct RawInput {
    enum class Kind : std::uint8_t { Char, KeyCode, Timeout };
    Kind kind = Kind::Timeout;
    std::uint32_t value = 0;

    static RawInput Char(char32_t ch) {
        return RawInput{Kind::Char, static_cast<std::uint32_t>(ch)};
    }
    static RawInput KeyCode(int code) {
        return RawInput{Kind::KeyCode, static_cast<std::uint32_t>(code)};
    }
    static RawInput Timeout() { return RawInput{Kind::Timeout, 0}; }
};

class KeyDecoder {
  public:
    // Adds a key code that the terminal defines at run time (modified cursor keys).
    void BindCode(int code, Key key) { boundCodes_[code] = key; }

    // The keys that this input completes (none, one, or several when an unfinished escape
    // string turns out to be typed keys).
    std::vector<Key> Feed(RawInput input);
    // True while an Esc or an escape string waits for the rest or for the time-out.
    bool Pending() const { return state_ != State::Ground; }

  private:
    enum class State { Ground, Escape, Csi, Ss3 };

    void Ground(char32_t ch, std::vector<Key>& out) const;
    void AfterEscape(const RawInput& input, std::vector<Key>& out);
    void InSequence(const RawInput& input, std::vector<Key>& out);
    void KeyCode(int code, std::vector<Key>& out) const;
    // Gives back what an abandoned escape string held, as the keys typed.
    void Abandon(std::vector<Key>& out);

    State state_ = State::Ground;
    std::string sequence_;  // parameters and intermediates after "Esc [" or "Esc O"
    std::map<int, Key> boundCodes_;
};

}  // namespace tabry
