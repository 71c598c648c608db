/*
 * Moves keys from the keyboard into the view's one queue of pending keys, which the waiting,
 * taking and flushing calls share. Each of them first goes through ServeEvents, which takes
 * function keys out of the queue and runs their actions, so what is left at the front is an
 * ordinary key.
 */
#include "foundation/keyboard.h"

#include <algorithm>

#include "foundation/timing.h"
#include "foundation/ui.h"

namespace tabry {

namespace {

constexpr double PromptBeepHz = 2500;
constexpr double PromptBeepTicks = 0.5;

void Pump(Ui& ui) {
    while (const auto key = ui.keyboard.Poll()) ui.pendingKeys.push_back(*key);
}

// Runs one function key's action, if armed and not already running.
void RunAction(Ui& ui, FunctionKey key) {
    FunctionKeys& keys = ui.functionKeys;
    if (!keys.IsArmed(key) || keys.IsRunning(key)) return;
    // The action may disarm its own key: it runs from a copy.
    const KeyAction action = keys.ActionOf(key);
    // Clears the running mark on every way out, since an action may leave by throwing Unwind; with
    // the mark left set, the key would not run again.
    struct Running {
        FunctionKeys& keys;
        FunctionKey key;
        ~Running() { keys.SetRunning(key, false); }
    } running{keys, key};
    keys.SetRunning(key, true);
    ++ui.actionsServed;
    action();
}

}  // namespace

void ServeEvents(Ui& ui) {
    Pump(ui);
    for (;;) {
        auto& pending = ui.pendingKeys;
        const auto it = std::find_if(pending.begin(), pending.end(),
                                     [](const Key& k) { return k.IsFunction(); });
        if (it == pending.end()) return;
        const auto key = static_cast<FunctionKey>(it->code);
        // Erased before its action runs, so that a nested ServeEvents does not find it again; an
        // unarmed function key is dropped here too.
        pending.erase(it);
        RunAction(ui, key);
        Pump(ui);
    }
}

Key ReadKey(Ui& ui, const std::function<void()>& afterAction) {
    WaitUntilKeyWaiting(ui, afterAction);
    const Key key = ui.pendingKeys.front();
    ui.pendingKeys.pop_front();
    return key;
}

bool KeyWaiting(Ui& ui) {
    ServeEvents(ui);
    return !ui.pendingKeys.empty();
}

std::optional<Key> TakeKey(Ui& ui) {
    if (!KeyWaiting(ui)) return std::nullopt;
    const Key key = ui.pendingKeys.front();
    ui.pendingKeys.pop_front();
    return key;
}

void WaitUntilKeyWaiting(Ui& ui, const std::function<void()>& afterAction) {
    for (;;) {
        const unsigned before = ui.actionsServed;
        ServeEvents(ui);
        if (ui.actionsServed != before && afterAction) afterAction();
        if (!ui.pendingKeys.empty()) return;
        ui.Present();
        ui.keyboard.WaitForInput(-1);
    }
}

bool WaitForKeyWaiting(Ui& ui, double seconds) {
    if (KeyWaiting(ui)) return true;
    ui.Present();
    ui.keyboard.WaitForInput(seconds);
    // There is one wait only: a function key that arrives in it is served here, and the result can
    // be false before `seconds` are up.
    return KeyWaiting(ui);
}

void FlushKeys(Ui& ui) {
    ServeEvents(ui);
    ui.pendingKeys.clear();
}

void PromptBeep(Ui& ui) {
    SoundEffect(ui, PromptBeepHz, PromptBeepTicks);
}

}  // namespace tabry
