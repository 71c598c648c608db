#pragma once
// Keyboard input shared by every screen: reading a key, testing for and discarding waiting
// keys, and the short tone before a question. Every wait for a key serves the function keys
// first: their actions run and the keys never reach the waiting screen.

#include <functional>
#include <optional>

#include "platform/key.h"

namespace tabry {

class Ui;

// Takes waiting keys from the keyboard and runs the armed function keys among them, in order;
// other keys stay waiting in the order typed. An action never re-enters itself.
void ServeEvents(Ui& ui);

// Waits for the next key and takes it. `afterAction` runs whenever a function-key action ran
// during the wait, before waiting goes on: entry routines put their cursor and colours back.
Key ReadKey(Ui& ui, const std::function<void()>& afterAction = {});
// True when a key is waiting (after serving function keys); never waits.
[[nodiscard]] bool KeyWaiting(Ui& ui);
// The waiting key, taken, or nothing; never waits.
std::optional<Key> TakeKey(Ui& ui);
// Waits until a key is waiting, without taking it.
void WaitUntilKeyWaiting(Ui& ui, const std::function<void()>& afterAction = {});
// Waits at most `seconds` for a key to be waiting; true if one is (not taken).
[[nodiscard]] bool WaitForKeyWaiting(Ui& ui, double seconds);
// Discards every waiting key; never waits.
void FlushKeys(Ui& ui);
// The 2500 Hz tone of half a tick before a question, when SoundPrompts is on.
void PromptBeep(Ui& ui);

}  // namespace tabry
