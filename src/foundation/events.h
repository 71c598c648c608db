#pragma once
// Function keys as events: which of F1..F10 are armed and with what action, and the unwinding
// that F9 and F10 (and the program's two abrupt ends) use to reach the top of the program.

#include <array>
#include <string>
#include <utility>

namespace tabry {

struct Context;

using KeyAction = void (*)(Context&);

class FunctionKeys {
  public:
    static constexpr int Count = 10;

    void Arm(int key, KeyAction action) { actions_[Slot(key)] = action; }
    void Disarm(int key) { actions_[Slot(key)] = nullptr; }
    bool IsArmed(int key) const { return actions_[Slot(key)] != nullptr; }
    KeyAction ActionOf(int key) const { return actions_[Slot(key)]; }
    // Marks an action as running so that it does not re-enter itself.
    bool IsRunning(int key) const { return running_[Slot(key)]; }
    void SetRunning(int key, bool running) { running_[Slot(key)] = running; }

  private:
    static int Slot(int key) { return (key >= 1 && key <= Count) ? key : 0; }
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
