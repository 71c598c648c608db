/*
 * Moves keys from the platform keyboard into ctx.pendingKeys, the one queue behind the routines
 * here, and runs function keys out of it before a caller sees what is left. ReadKey, TakeKey and
 * FlushKeys remove keys; the waiting tests only look. Any of these calls can therefore run an
 * action, and an action may throw Unwind through it.
 */
#include "foundation/keyboard.h"

#include <algorithm>

#include "foundation/context.h"
#include "foundation/timing.h"

namespace tabry {

namespace {

constexpr double PromptBeepHz = 2500;
constexpr double PromptBeepTicks = 0.5;

void Pump(Context& ctx) {
    while (const auto key = ctx.platform.keyboard.Poll()) ctx.pendingKeys.push_back(*key);
}

// Runs one function key's action, if armed and not already running.
void RunAction(Context& ctx, int key) {
    FunctionKeys& keys = ctx.functionKeys;
    const KeyAction action = keys.ActionOf(key);
    if (action == nullptr || keys.IsRunning(key)) return;
    // The destructor clears the mark even when the action leaves by throwing Unwind; otherwise the
    // key would stay dead.
    struct Running {
        FunctionKeys& keys;
        int key;
        ~Running() { keys.SetRunning(key, false); }
    } running{keys, key};
    keys.SetRunning(key, true);
    ++ctx.actionsServed;
    action(ctx);
}

}  // namespace

void ServeEvents(Context& ctx) {
    Pump(ctx);
    for (;;) {
        auto& pending = ctx.pendingKeys;
        const auto it = std::find_if(pending.begin(), pending.end(),
                                     [](const Key& k) { return k.IsFunction(); });
        if (it == pending.end()) return;
        const int key = it->code;
        // Taken out before the action runs, because the action may read keys itself and change the
        // queue under the iterator. A function key that is unarmed or already running is dropped
        // here too.
        pending.erase(it);
        RunAction(ctx, key);
        Pump(ctx);
    }
}

Key ReadKey(Context& ctx, const std::function<void()>& afterAction) {
    WaitUntilKeyWaiting(ctx, afterAction);
    const Key key = ctx.pendingKeys.front();
    ctx.pendingKeys.pop_front();
    return key;
}

bool KeyWaiting(Context& ctx) {
    ServeEvents(ctx);
    return !ctx.pendingKeys.empty();
}

std::optional<Key> TakeKey(Context& ctx) {
    if (!KeyWaiting(ctx)) return std::nullopt;
    const Key key = ctx.pendingKeys.front();
    ctx.pendingKeys.pop_front();
    return key;
}

void WaitUntilKeyWaiting(Context& ctx, const std::function<void()>& afterAction) {
    for (;;) {
        // Compared for inequality only, so a wrap of the unsigned counter does no harm.
        const unsigned before = ctx.actionsServed;
        ServeEvents(ctx);
        if (ctx.actionsServed != before && afterAction) afterAction();
        if (!ctx.pendingKeys.empty()) return;
        ctx.Present();
        ctx.platform.keyboard.WaitForInput(-1);
    }
}

bool WaitForKeyWaiting(Context& ctx, double seconds) {
    if (KeyWaiting(ctx)) return true;
    ctx.Present();
    ctx.platform.keyboard.WaitForInput(seconds);
    return KeyWaiting(ctx);
}

void FlushKeys(Context& ctx) {
    ServeEvents(ctx);
    ctx.pendingKeys.clear();
}

void PromptBeep(Context& ctx) {
    SoundEffect(ctx, PromptBeepHz, PromptBeepTicks);
}

}  // namespace tabry
