#pragma once
// Function keys as events: which of F1..F10 are armed and with what action, and the unwinding
// that F9 and F10 (and the program's two abrupt ends) use to reach the top of the program.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace tabry {

enum class FunctionKey { F1 = 1, F2, F3, F4, F5, F6, F7, F8, F9, F10 };

// What a function key does; the program binds each action to what it acts on when arming it.
using KeyAction = std::function<void()>;

class FunctionKeys {
  public:
    static constexpr int Count = 10;

    void Arm(FunctionKey key, KeyAction action) { actions_[Slot(key)] = std::move(action); }
    void Disarm(FunctionKey key) { actions_[Slot(key)] = nullptr; }
    bool IsArmed(FunctionKey key) const { return static_cast<bool>(actions_[Slot(key)]); }
    const KeyAction& ActionOf(FunctionKey key) const { return actions_[Slot(key)]; }
    // Marks an action as running so that it does not re-enter itself.
    bool IsRunning(FunctionKey key) const { return running_[Slot(key)]; }
    void SetRunning(FunctionKey key, bool running) { running_[Slot(key)] = running; }

  private:
    static std::size_t Slot(FunctionKey key) {
        const int n = static_cast<int>(key);
        return static_cast<std::size_t>(n >= 1 && n <= Count ? n : 0);
    }
    std::array<KeyAction, Count + 1> actions_{};
    std::array<bool, Count + 1> running_{};
};

// Thrown to leave whatever the program is doing for the top of the program. Used for this and
// nothing else; failures never throw.
struct Unwind {
    enum class Reason {
        Restart,       // F9: start-up runs again
        ExitSequence,  // F10: the exit sequence runs, then the program ends
        End,           // the program ends at once with `status`
    };
    explicit Unwind(Reason why, int endStatus = 0, std::string endNote = {})
        : reason(why), status(endStatus), note(std::move(endNote)) {}
    Reason reason;
    int status = 0;
    // Why the program ends, told on the terminal once it is given back (End only; may be
    // empty).
    std::string note;
};

}  // namespace tabry
